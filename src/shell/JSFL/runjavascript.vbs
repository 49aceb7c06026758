' Stand-in for the site's Photoshop starter. The program calls it with two
' arguments: the Photoshop document's path and the ad's settings document,
' URI-escaped. A site replaces this file with its own script, which opens the
' document in Photoshop and hands it the settings.
WScript.Echo "Kestrovan: no Photoshop script is installed on this machine."
