#include "src/shell/CAppStartup.h"

#if __has_include("Common/Session/StartupLoaders.h")
#include "Common/Session/StartupLoaders.h"

StartupLoaders StartupLoaders::Defaults()
{
    StartupLoaders loaders;
    loaders.loadLoginData = [] { return LoadLoginData(); };
    loaders.loadPasswordPolicy = [] { return LoadPasswordPolicy(); };
    loaders.loadCameraReadyIdentification = [] { LoadCameraReadyIdentification(); };
    loaders.loadBusinessAreaTypes = [] { LoadBusinessAreaTypes(); };
    loaders.mustChangePassword = [] { return MustChangePassword.load(); };
    return loaders;
}
#else
StartupLoaders StartupLoaders::Defaults()
{
    StartupLoaders loaders;
    loaders.loadLoginData = [] { return false; };
    loaders.loadPasswordPolicy = [] { return false; };
    loaders.loadCameraReadyIdentification = [] {};
    loaders.loadBusinessAreaTypes = [] {};
    loaders.mustChangePassword = [] { return false; };
    return loaders;
}
#endif
