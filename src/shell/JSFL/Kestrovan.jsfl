// Stand-in for the site's Flash script. The program writes the ad's settings
// document to KestrovanInternetAd.xml in the user's temporary folder (its own,
// which nobody else may enter; TMPDIR names it for what the program starts)
// and then opens this file; a site replaces it with its own script, which
// reads that document and builds the ad in Flash.
fl.trace("Kestrovan: no Flash script is installed on this machine.");
