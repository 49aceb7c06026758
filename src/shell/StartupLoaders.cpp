#include "Common/Session/StartupLoaders.h"
#include "Common/Session/LoginState.h"
#include "src/shell/CAppStartup.h"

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
