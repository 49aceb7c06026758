#include "Common/Session/StartupLoaders.h"
#include "Common/Session/LoginState.h"
#include "src/shell/CAppStartup.h"

StartupLoaders StartupLoaders::Defaults()
{
    StartupLoaders loaders;
    loaders.loadLoginData = [](CStartupParts& parts) { return LoadLoginData(parts); };
    loaders.loadPasswordPolicy = [](CStartupParts& parts) { return LoadPasswordPolicy(parts); };
    loaders.loadCameraReadyIdentification = [] { return LoadCameraReadyIdentification(); };
    loaders.loadBusinessAreaTypes = [] { return LoadBusinessAreaTypes(); };
    loaders.mustChangePassword = [] { return MustChangePassword.load(); };
    return loaders;
}
