"""Demo data: a small production department.

Users (login / password): admin / admin (every right, both groups),
jdoe / demo and msmith / demo (artists of one group each), and olduser, whose
login is disabled. Two production groups, every lookup table, the settings a
first start reads, and a few print ads, preprints and internet ads.

Texts the client wrote reach the database one character per UTF-8 byte (see
kvsoap.py), so non-ASCII demo texts are stored that way too (`client_text`).
"""

import base64
import os
import struct
import kvops
import kvsql

CLIENT_FUNCTIONS = (1, 3, 4, 6, 8, 9, 10, 11, 12, 13)  # function group 83
DB_VERSION = 240
CLIENT_VERSION = (2, 10, 6)


def client_text(text):
    return text.encode("utf-8").decode("latin-1")


def date(text):
    return kvsql.julian_from_datetime(kvsql.parse_date_text(text))


def _rows(db, table, columns, rows):
    marks = ", ".join("?" for _ in columns)
    for row in rows:
        db.raw("INSERT INTO %s (%s) VALUES (%s)" % (table, ", ".join(columns), marks), tuple(row))


def seed(db):
    """Fills an empty database. A database that already holds the demo keeps
    what was done in it, with its dates moved on by the days since it was
    seeded: the demo's roads (the ads that start tomorrow, the deadlines of
    the coming days) hold on whatever day it is walked."""
    if db.raw("SELECT COUNT(*) FROM USRUSERS")[0][0]:
        in_transaction(db, _move_to_today)
        return
    in_transaction(db, _seed)


def _today():
    return int(kvsql.now_julian() + 0.5) - 0.5  # midnight of today


def _move_to_today(db):
    seeded = db.raw("SELECT SEEDDAY FROM KV_DEMOSEED")
    if not seeded or seeded[0][0] is None:
        return
    days = int(round(_today() - seeded[0][0]))
    if days == 0:
        return
    for (table,) in db.raw("SELECT name FROM sqlite_master WHERE type = 'table'"):
        for column in db.raw("PRAGMA table_info(%s)" % table):
            # A date column's declared type begins with DATE (kvsql.Database).
            if str(column[2]).upper().split()[:1] == ["DATE"]:
                db.raw('UPDATE %s SET "%s" = "%s" + ? WHERE typeof("%s") IN (\'real\', \'integer\')'
                       % (table, column[1], column[1], column[1]), (days,))
    db.raw("UPDATE KV_DEMOSEED SET SEEDDAY = ?", (_today(),))


def in_transaction(db, fill):
    """Runs fill(db) as one transaction: all of it is written, or on an error nothing."""
    with db.lock:
        db.raw("BEGIN")
        try:
            fill(db)
            db.raw("COMMIT")
        except Exception:
            db.raw("ROLLBACK")
            raise


def _seed(db):
    now = kvsql.now_julian()
    _rows(db, "KV_DEMOSEED", ("SEEDDAY",), [(_today(),)])
    _rows(db, "USRUSERS", ("USERID", "LOGINNAME", "USERFNAME", "USERMNAME", "USERLNAME", "JOBFUNCTIONID",
                           "SALESTEAMNAMEID", "EMAILADDRESS", "LOGINDISABLEDFLAG", "LASTPASSWORDCHANGE"), [
        (1, "admin", "Ada", None, "Admin", 1, 1, "admin@example.invalid", 0, now),
        (2, "jdoe", "John", "Q", "Doe", 2, 1, "jdoe@example.invalid", 0, now),
        (3, "msmith", "Mary", None, client_text("Sm\u00f8rgrav"), 2, 2, "msmith@example.invalid", 0, now),
        (4, "olduser", "Otto", None, "Old", 2, 2, None, 1, now),
        (5, "rep", "Rita", None, "Rep", 3, 1, "rep@example.invalid", 0, now),
    ])
    _rows(db, "KV_SERVICEPASSWORDS", ("USERID", "PASSWORDHASH"),
          [(1, kvops.hash_password("admin"))] + [(user, kvops.hash_password("demo")) for user in (2, 3, 4, 5)])
    _rows(db, "SALESTEAMNAME", ("SALESTEAMID", "TEAMNAME"), [(1, "Display"), (2, "Classified")])

    # Rights: administrators get every function, artists all but 12 and 13
    # (the second through their user group).
    # 1: the production administrators, 2: the production artists.
    _rows(db, "USRACCESSLIST", ("ID",), [(1,), (2,)])
    _rows(db, "USRPROGFUNCTION2ACL", ("FUNCTIONGRPID", "FUNCTIONID", "ACCESSLISTID"),
          [(83, f, 1) for f in CLIENT_FUNCTIONS] + [(83, f, 2) for f in CLIENT_FUNCTIONS if f not in (12, 13)]
          + [(12, 1, 2)])
    _rows(db, "USRACCESSLISTUSER", ("ACCESSLISTID", "USERID"), [(1, 1), (2, 2)])
    _rows(db, "USRGROUPUSERS", ("GROUPID", "USERID"), [(7, 3), (7, 4)])
    _rows(db, "USRACCESSLISTGRP", ("ACCESSLISTID", "GROUPID"), [(2, 7)])
    _rows(db, "KV_USER_AD_ACCESS", ("USERID", "ACCESSINTERNETAD"), [(1, 1), (2, 1)])

    _rows(db, "VERSIONNUMBERS", ("ID", "NAME", "CURRENTVALUE"), [(1, "CORVEX", DB_VERSION)])
    _rows(db, "KV_VERSIONS", ("ID", "MAJORVERSION", "MINORVERSION", "MINORMINORVERSION"), [(1,) + CLIENT_VERSION])
    _rows(db, "KV_SERVICES", ("ID", "SERVICENAME", "IPADDRESS"), [
        (1, "KestrovanPurgingService", "10.0.0.11"), (2, "KVPreflightService", "10.0.0.12"),
        (3, "CameraReadyService", ""), (4, "KestrovanSetupService", "10.0.0.11"),
        (5, "ReminderService", "10.0.0.13")])

    # Production groups and what each one works on.
    _rows(db, "PRODUCTIONGROUP", ("ID", "NAME", "PRIORITY"), [(1, "Display Ads", 1), (2, "Classified", 2)])
    _rows(db, "KV_PRODGROUPUSERS", ("PRODUCTIONGROUPID", "USERID"), [(1, 1), (2, 1), (1, 2), (2, 3), (2, 4), (1, 5)])
    for group in (1, 2):
        _rows(db, "KV_PRODGROUPPRODUCT", ("PRODUCTIONGROUPID", "PRODUCTID"), [(group, 1), (group, 2)])
        _rows(db, "KV_PRODGROUPPLACEMENT", ("PRODUCTIONGROUPID", "PLACEMENTID"), [(group, 1), (group, 2)])
        _rows(db, "KV_PRODGROUPPRODMETHOD", ("PRODUCTIONGROUPID", "PRODMETHODID"), [(group, 1), (group, 2)])
        _rows(db, "KV_PRODGROUPADTYPE", ("PRODUCTIONGROUPID", "ADTYPEID"), [(group, 1), (group, 2)])
        _rows(db, "KV_PRODGROUPADPOSITION", ("PRODUCTIONGROUPID", "ADPOSITIONID"), [(group, 1), (group, 2)])
        _rows(db, "KV_PRODGROUPCAMPAIGNTYPE", ("PRODUCTIONGROUPID", "CAMPAIGNTYPEID"), [(group, 1)])
        _rows(db, "KV_PRODGROUPUNITTYPE", ("PRODUCTIONGROUPID", "INTERNETUNITID"), [(group, 1), (group, 2)])
    _rows(db, "KV_ADMAINTAINENCESCENARIO", ("ID", "NAME"), [(1, "Archive after 30 days"), (2, "Purge after 90 days")])
    _rows(db, "KV_MAINTAINENCESETTINGS", ("PRODGROUPID", "ADSCENARIOID", "COMPSCENARIOID"), [(1, 1, 2)])
    _rows(db, "BUSINESSAREATYPE", ("ID", "NAME"), [(1, "Retail"), (2, "Real Estate"), (3, "Recruitment")])

    # Lookup tables.
    _rows(db, "AOADPRODSTATUS", ("ID", "NAME", "RGBCOLOR", "DISALLOWMANUALSETTING"), [
        (1, "New", "FFFFFF", 0), (2, "In Production", "00FFFF", 0), (3, "Proof Sent", "FFFF00", 0),
        (4, "Approved", "00FF00", 0), (5, "Final", "808080", 1)])
    _rows(db, "AOADORDERSTATUS", ("ID", "NAME", "MEANING"), [(1, "Booked", "B"), (2, "Quote", "Q"), (3, "Killed", "K")])
    _rows(db, "AOZONES", ("ID", "NAME"), [(1, "City"), (2, "North")])
    _rows(db, "AOEDITIONS", ("ID", "NAME"), [(1, "Morning"), (2, "Weekend")])
    _rows(db, "AOPRODUCTS", ("ID", "NAME"), [(1, "Daily Courier"), (2, "Sunday Courier")])
    _rows(db, "AOPLACEMENTS", ("ID", "NAME"), [(1, "General News"), (2, "Sports")])
    _rows(db, "AOADPOSITIONS", ("ID", "NAME"), [(1, "Top Right"), (2, "Bottom Left")])
    _rows(db, "AOPRODMETHOD", ("ID", "NAME", "ISINACTIVEFLAG"), [(1, "In House", 0), (2, "Outsourced", 0), (3, "Retired", 1),
                                                            (4, "Camera Ready", 0)])
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (1, 161, "Status Change"), (2, 161, "Resize Ad"), (3, 161, "Opening an Ad"), (4, 161, "Closing an Ad"),
        (5, 161, "Add Comment"), (6, 161, "Restart Ad"), (7, 161, "Component Preflight")])
    # The actions the resize, complexity, gutter and reactivation steps record.
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (40, 161, "Assign Complexity"), (41, 161, "Gutter Size Used"), (42, 161, "Reactivate Component")])
    _rows(db, "AOCOLORS", ("ID", "NAME", "COLORCOUNT"), [(1, "Black", 1), (2, "Full Colour", 4)])
    _rows(db, "AOCOLUMNDEF", ("ID", "COLUMNWIDTH", "GUTTERWIDTH", "UNITMEASURE"), [(1, 2340, 180, 1)])
    _rows(db, "AOADTYPE", ("ID", "NAME", "ADTEMPLATEID"), [(1, "Display", 1), (2, "Classified Display", 1)])
    _rows(db, "AOADTYPEDEFINITION", ("ID", "ADWIDTHUNITTYPE", "COLUMNDEFID"), [(1, 1, 1), (2, 1, 1)])
    _rows(db, "AOPAGETYPE", ("ID", "NAME", "UNITMEASURE", "TOPMARGIN", "BOTTOMMARGIN", "LEFTMARGIN", "RIGHTMARGIN",
                             "DOUBLETRUCKPAGEGUTTER", "TOPADTRIMMARGIN", "BOTTOMADTRIMMARGIN", "LEFTADTRIMMARGIN",
                             "RIGHTADTRIMMARGIN", "TOPBLEEDTRIMMARGIN", "BOTTOMBLEEDTRIMMARGIN",
                             "LEFTBLEEDTRIMMARGIN", "RIGHTBLEEDTRIMMARGIN", "TOPBLEEDADMARGIN", "BOTTOMBLEEDADMARGIN",
                             "LEFTBLEEDADMARGIN", "RIGHTBLEEDADMARGIN"),
          [(1, "Broadsheet", 1, 0.5, 0.5, 0.5, 0.5, 1.0, 0.1, 0.1, 0.1, 0.1, 0.125, 0.125, 0.125, 0.125,
            0.25, 0.25, 0.25, 0.25)])
    _rows(db, "AOPREPRINTTYPES", ("ID", "NAME", "UNITMEASURE"), [(1, "Flyer", 1), (2, "Booklet", 1)])
    _rows(db, "AOPREPRINTCOLORS", ("ID", "NAME"), [(1, "Black"), (2, "Four Colour")])
    _rows(db, "KV_PREPRINTSIZE", ("TYPEID", "WIDTH", "HEIGHT"), [(1, 210, 297)])
    _rows(db, "AOORDERROLES", ("ID", "NAME"), [(1, "Approve Proof"), (2, "Read Only")])
    _rows(db, "KV_ATTRIBUTE", ("ID", "NAME"), [(1, "Logo"), (2, "Photo"), (3, "Template"), (4, "E-Proof"),
                                               (5, "Sorwick"), (6, "Default")])
    _rows(db, "GRCOLORCONTENTTYPE", ("ID", "DISPLAYNAME"), [(1, "Not worked out"), (2, "Grayscale"), (3, "RGB"),
                                                           (4, "CMYK"), (5, "Text")])
    _rows(db, "KV_COMPONENTSTATUS", ("ID", "NAME", "RGBCOLOR", "DESCRIPTION"),
          [(1, "New", "FFFFFF", "Imported"), (2, "Approved", "00FF00", "Ready to use")])
    _rows(db, "KV_GRAPHICTYPE", ("ID", "NAME", "PCEXTENSION", "ISASSET"),
          [(1, "EPS", "eps", 0), (2, "PDF", "pdf", 0), (3, "JPEG", "jpg", 0), (4, "InDesign", "indd", 0),
           (5, "PNG", "png", 0), (6, "Text", "txt", 0), (7, "Flash", "swf", 1)])
    _rows(db, "KV_PRODUCTIONCOMPLEXITY", ("ID", "NAME"), [(1, "Simple"), (2, "Medium"), (3, "Complex")])
    _rows(db, "CFINCAMPAIGNCATEGORY", ("ID", "NAME"), [(1, "Retail")])
    _rows(db, "CFINCAMPAIGNTYPE", ("ID", "NAME"), [(1, "Banner")])
    _rows(db, "CFINPAGE", ("ID", "NAME"), [(1, "Home")])
    _rows(db, "CFINSECTION", ("ID", "NAME"), [(1, "News")])
    _rows(db, "CFINUNITTYPE", ("ID", "NAME", "WIDTH", "HEIGHT"), [(1, "Leaderboard", 728, 90), (2, "Rectangle", 300, 250)])
    _rows(db, "CFINCONTENTTYPE", ("ID", "NAME"), [(1, "Image"), (2, "Flash")])

    _seed_settings(db)
    _seed_ads(db)
    _seed_search_ads(db)
    _seed_contacts_and_queues(db)
    _seed_lookup_ads(db)
    _seed_history(db)
    _seed_file_server(db)
    _seed_customers(db)
    _seed_status_reports(db)
    _seed_run_spans(db)
    _seed_components(db)
    _seed_start_ad(db)
    _seed_comments_and_stations(db)
    _seed_component_import(db)
    _seed_archived_pickup(db)
    _seed_final_status(db)
    _seed_demo_roads(db)


def _setting(db, program, name, value, user=None, group=None):
    db.raw("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (?, ?, ?, ?)",
           (user, program, name, value))
    if group is not None:
        setting = db.raw("SELECT last_insert_rowid()")[0][0]
        db.raw("INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) VALUES (?, ?)",
               (group, setting))


def _seed_settings(db):
    # Application-wide (163).
    for name, value in (("PrefsEnableInternetAd", "1"), ("PrefsAppTimeLeftOn", "1"), ("PrefsAppShowPriority", "1"),
                        ("PrefsIsGlobalMaxResultCheck", "0"), ("PrefsGlobalMaxResults", "500"),
                        ("prefspreprinttype", "1"), ("prefspreprinttype", "2"), ("PrefsKVJobFunction", "2"),
                        ("PrefsKVSpecificJobFunction", "2,"), ("PrefsOrderStatusbyListOrder", "0"),
                        ("CRPrefsIdentifyCameraReady", "4"), ("PrefsAppSorwickSettingsEnable", "1"),
                        ("CRPrefsIsSupportEpsFormatCheck", "1"), ("CRPrefsIsSupportPdfFormatCheck", "0")):
        _setting(db, 163, name, value)
    # The password policy, read by name alone: passwords last 90 days.
    for name, value in (("Password interval", "90"), ("Min Password Len", "6"), ("Password Digit Req", "True"),
                        ("MixedCaseRequiredInPassword", "false")):
        _setting(db, 163, name, value)
    # Per production group: production settings (161) and component preferences (162).
    for group, folder in ((1, "Display"), (2, "Classified")):
        for name, value in (("RootPath", "S:\\Ads\\" + folder), ("AdFolderStruct", "%Y\\%m\\%d"),
                            ("Application", "InDesign"), ("Template", "S:\\Templates\\" + folder + ".indt"),
                            ("ProofSentStatus", "Proof Sent"), ("ProofApprovedStatus", "Approved"),
                            ("PrefsOpenAdStatus", "In Production"), ("PrefsRestartAdStatus", "New"),
                            ("PrefsProofFormat", "PDF")):
            _setting(db, 161, name, value, group=group)
        # Display ads show the previews stored in the database; Classified
        # looks for them in its preview folder on the file server.
        _setting(db, 161, "AdPreview", "0" if group == 1 else "1", group=group)
        if group == 2:
            _setting(db, 161, "AdPreviewPath", "S:\\Previews", group=group)
            _setting(db, 161, "PrefsIsSrchSubfolderCheck", "0", group=group)


        for name, value in (("PrefsCompOrigFolderArchPath", "S:\\Archive\\" + folder + "\\Original"),
                            ("PrefsCompHighResFolderArchPath", "S:\\Archive\\" + folder + "\\HighRes"),
                            ("PrefsCompLowResArchPath", "S:\\Archive\\" + folder + "\\LowRes")):
            _setting(db, 161, name, value, group=group)
        for name, value in (("PrefsCompFileServPath", "S:\\Comp\\" + folder), ("PrefsCompFolderStruct", "%Y"),
                            ("FileTypesName", "eps,pdf,jpg"), ("PrefsAssetType", "1,2,3"),
                            ("PrefsTemplateType", "4")):
            _setting(db, 162, name, value, group=group)


def _seed_ads(db):
    day = int(kvsql.now_julian() + 0.5) - 0.5  # midnight of today
    _rows(db, "CUSTOMER", ("ACCOUNTID", "ACCOUNTNUMBER", "NAME1", "PRIMARYADDRESS1", "PRIMARYCITY", "PRIMARYTELEPHONE",
                           "EMAILADDRESS"), [
        (100, "C-1000", "Harbour Bakery", "1 Quay Street", "Porthaven", "555-0100", "orders@bakery.example.invalid"),
        (101, "C-1001", client_text("Caf\u00e9 M\u00fcller"), "2 Main Road", "Porthaven", "555-0101", None),
        # Stored as characters beyond Latin-1, as a service on another SOAP
        # stack sends them.
        (102, "C-1002", "\u0141\u00f3d\u017a Drukarnia", "3 Main Road", "Z\u00fcrich \u2013 \u00d8", "555-0102", None)])
    _rows(db, "CUSTOMERACCXREF", ("CUSTACCID", "ACCOUNTXREFNUMBER"), [(100, "BAKERY")])
    _rows(db, "AOADORDER", ("ID", "ADORDERNUMBER", "ORDERSTATUSID", "SELLERID", "REPID", "CREATEDATE"), [
        (500, "O-500", 1, 5, 5, day - 3), (501, "O-501", 1, 5, 5, day - 2), (502, "O-502", 1, 5, 5, day - 1)])
    _rows(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY"),
          [(500, 100, 1, 1, 1), (501, 101, 1, 1, 1), (502, 100, 1, 1, 1)])
    # Print ads: one runs twice, so the search merges two rows of one ad.
    _rows(db, "AOADINFO", ("ID", "ADNUMBER", "PRODCOMMENTS", "PRODSTATUSID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP",
                           "ADTYPEID", "PRODMETHODID", "PICKUPNUMBER"), [
        (1000, "A1000", "Logo top left", 1, 2, 1, 1, 1, ""), (1001, "A1001", "\u013boti \u013cauns \u20ac", 2, 0, 1, 1, 1, "P-77"),
        (1002, "A1002", client_text("Men\u00fc"), 1, 3, 2, 2, 2, None)])
    _rows(db, "AOADRUNSCHEDULE", ("ID", "ADID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "PLACEMENTID",
                                  "POSITIONID", "RUNDATEFIRST", "RUNDATELAST", "ISSTANDBY"), [
        (2000, 1000, 500, 1, 1, 1, 1, 1, day + 2, day + 2, 0), (2001, 1000, 500, 2, 2, 1, 1, 1, day + 5, day + 5, 0),
        (2002, 1001, 501, 1, 1, 2, 2, 2, day + 3, day + 4, 0), (2003, 1002, 502, 1, 1, 1, 2, 1, day + 6, day + 6, 0)])
    _rows(db, "AOADRUNDATES", ("ADRUNSCHEDULEID", "STARTDATE"),
          [(2000, day + 2), (2001, day + 5), (2002, day + 3), (2003, day + 6)])
    _rows(db, "AOADCONTENT", ("ADINFOID", "VERSIONNUM", "PRODDEADLINE", "PROOFDEADLINE", "NUMCOLUMNS", "PRODADDEPTH",
                              "PRODADWIDTH", "ADWIDTH", "ADDEPTH", "COLORTYPEID"), [
        (1000, 1, day + 1.5, day + 1.25, 2, 4320, 4860, 4860, 4320, 2),
        (1001, 1, day + 2.5, day + 2.25, 1, 1440, 2340, 2340, 1440, 1),
        (1002, 1, day + 5.5, day + 5.25, 3, 2880, 7380, 7380, 2880, 2)])
    _rows(db, "KV_DIGITALADINFO", ("ADINFOID", "PRIORITY"), [(1000, 2), (1001, 0), (1002, 1)])
    _rows(db, "KV_AOADPRODCOMPLEXITY", ("ADINFOID", "COMPLEXITYID"), [(1000, 2)])
    # Preprints.
    _rows(db, "AOPREPRINTINFO", ("ID", "PREPRINTNUMBER", "DATEEXPECTED", "PRINTERNOTES", "PREPRINTTYPEID",
                                 "PREPRINTCOLORID", "SIDES", "PAGECOUNT", "OVERRIDEWIDTH", "OVERRIDEDEPTH", "PRODMETHODID"), [
        (3000, "PP3000", day + 4.5, "Deliver to dock 2", 1, 2, 2, 8, 0, 0, 1)])
    _rows(db, "AOPRPRUNSCHEDULE", ("ID", "PREPRINTID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "NOTES"), [
        (3100, 3000, 502, 1, 1, 1, "Insert in all copies")])
    _rows(db, "AOPRPRUNDATES", ("PRPRUNSCHEDULEID", "STARTDATE", "ENDDATE"), [(3100, day + 7, day + 7)])
    _rows(db, "KV_PREPRINTINFO", ("PREPRINTINFOID", "ASSIGNEDTO", "COMPLEXITYID", "ASSIGNEDPRODUCTIONGROUP",
                                  "PRODSTATUSID", "PRIORITY"), [(3000, 2, 1, 1, 1, 0)])
    # Internet ads.
    _rows(db, "AOINCAMPAIGN", ("ID", "CAMPAIGNNUMBER", "CAMPAIGNTYPEID", "CAMPAIGNCATID", "VIEWTYPE", "QUANTITYREQUESTED",
                               "STARTDATE", "ENDDATE", "NOTES", "INTERNALNOTESID", "ADORDERID"), [
        (4000, "W4000", 1, 1, 1, 10000, day + 1, day + 30, "Spring sale", 0, 500)])
    _rows(db, "AOINCAMPAIGNUNIT", ("ID", "CAMPAIGNID", "INTERNETUNITID", "CREATIVELOCATION", "CLICKTHRU"), [
        (4100, 4000, 1, "S:\\Web\\W4000", "http://bakery.example.invalid/")])
    _rows(db, "AOINFLIGHT", ("CAMPAIGNID", "INTERNETUNITID", "SITEID", "SECTIONID", "PAGEID", "FLIGHTGROUPID"), [
        (4000, 1, 1, 1, 1, 1)])
    _rows(db, "KV_INTERNETADINFO", ("ID", "CAMPAIGNID", "CAMPAIGNUNITID", "ASSIGNEDPRODUCTIONGROUPID", "STATUSID",
                                    "ASSIGNEDTO", "PRIORITY", "COMPLEXITYID"), [(4200, 4000, 4100, 1, 1, 2, 0, 1)])
    # Two more campaigns for the internet list: W4001 is a quote with two
    # units in both groups, W4002 cannot be published. Their statuses (3 to 5)
    # are coloured and none of them is "New" or "In Production", which the
    # status searches of the tests expect of W4000 alone.
    _rows(db, "AOADORDER", ("ID", "ADORDERNUMBER", "ORDERSTATUSID", "SELLERID", "REPID", "CREATEDATE", "ISPUBLISHABLE",
                            "QUOTEFLAG"), [(510, "O-510", 2, 5, 5, day - 4, 1, 1), (511, "O-511", 1, 5, 2, day - 1, 0, 0)])
    _rows(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY"),
          [(510, 101, 1, 1, 1), (511, 102, 1, 1, 1)])
    _rows(db, "AOINCAMPAIGN", ("ID", "CAMPAIGNNUMBER", "CAMPAIGNTYPEID", "CAMPAIGNCATID", "VIEWTYPE", "QUANTITYREQUESTED",
                               "STARTDATE", "ENDDATE", "NOTES", "INTERNALNOTESID", "ADORDERID"), [
        (4001, "W4001", 1, 1, 2, 50000, day + 2.5, day + 20, "Summer offer", 0, 510),
        (4002, "W4002", 1, 1, 3, 1, day + 5, day + 12, "Opening week", 0, 511)])
    _rows(db, "AOINCAMPAIGNUNIT", ("ID", "CAMPAIGNID", "INTERNETUNITID", "CREATIVELOCATION", "CLICKTHRU"), [
        (4110, 4001, 1, "S:\\Web\\W4001", "http://cafe.example.invalid/summer"),
        (4111, 4001, 2, "S:\\Web\\W4001", "http://cafe.example.invalid/summer"),
        (4120, 4002, 2, "S:\\Web\\W4002", "http://drukarnia.example.invalid/")])
    _rows(db, "AOINFLIGHT", ("CAMPAIGNID", "INTERNETUNITID", "SITEID", "SECTIONID", "PAGEID", "FLIGHTGROUPID"), [
        (4001, 1, 2, 1, 1, 1), (4001, 2, 2, 1, 1, 1), (4002, 2, 1, 1, 1, 1)])
    _rows(db, "KV_INTERNETADINFO", ("ID", "CAMPAIGNID", "CAMPAIGNUNITID", "ASSIGNEDPRODUCTIONGROUPID", "STATUSID",
                                    "ASSIGNEDTO", "PRIORITY", "COMPLEXITYID"), [
        (4210, 4001, 4110, 1, 3, 3, 2, 2), (4211, 4001, 4111, 2, 4, 0, 5, 3), (4220, 4002, 4120, 2, 5, 2, 1, 1)])
    # Documents John has open: a print ad and the campaign that cannot be
    # published (W4000 stays free, for the demo's Start Ad on an internet ad).
    _rows(db, "KV_LOCKOBJECT", ("OBJECTTYPE", "OBJECTID", "USERID", "LOCKTIME", "ISPREPRINT", "REASON",
                                "CAMPAIGNUNITID"), [(2, 1001, 2, day - 0.25, 0, "Ad is Opened", 0),
                                                    (2, 4002, 2, day - 0.125, 2, "Ad is Opened", 4120)])


def _seed_search_ads(db):
    """Ads that the search criteria tell apart: two groups, statuses, zones,
    customers with an apostrophe and with non-ASCII letters, numbers with and
    without a unit suffix, a stand-by ad, a joint ad with its children, and
    dates around today."""
    day = int(kvsql.now_julian() + 0.5) - 0.5  # midnight of today
    _rows(db, "AOPRODMETHOD", ("ID", "NAME", "ISINACTIVEFLAG", "INTERNALTYPE"), [(5, "Pickup", 0, 1)])
    _rows(db, "CUSTOMER", ("ACCOUNTID", "ACCOUNTNUMBER", "NAME1", "PRIMARYCITY"), [
        (150, "K-110", "O'Brien Motors", "Porthaven"),
        (151, "K-111", client_text("Sm\u00d8rrebr\u00f8d Hus"), "Porthaven"),
        (152, "Z-112", "Tilde~Works", "Porthaven")])
    _rows(db, "CUSTOMERALIAS", ("ALIASACCOUNTID", "NAME"), [(152, "Northwind Trading")])
    # Orders: 652 has an apostrophe in its number; 653 and 654 belong to the
    # joint ad 0000011400-01, whose own ad is on order 655.
    _rows(db, "AOADORDER", ("ID", "ADORDERNUMBER", "ORDERSTATUSID", "SELLERID", "REPID", "JOINTADNUMBER", "CREATEDATE"), [
        (650, "0000000650", 1, 5, 5, None, day - 5), (651, "0000000651", 2, 2, 5, None, day - 5),
        (652, "O'652", 1, 5, 5, None, day - 5), (653, "0000000653", 1, 5, 5, "0000011400-01", day - 5),
        (654, "0000000654", 1, 5, 5, "0000011400-01", day - 5), (655, "0000000655", 1, 5, 5, None, day - 5),
        (656, "0000000656", 1, 5, 5, None, day - 5)])
    _rows(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY"), [
        (650, 150, 1, 1, 1), (651, 151, 1, 1, 1), (652, 150, 1, 1, 1), (653, 151, 1, 1, 1), (654, 150, 1, 1, 1),
        (655, 151, 1, 1, 1), (656, 152, 1, 1, 1)])
    _rows(db, "AOORDERROLESLINK", ("ADORDERID", "CUSTOMERID", "ORDERROLESID"), [(656, 150, 2)])
    ads = [  # id, number, status, assigned to, group, method, zone, order, run day, deadline, proof deadline, stand-by
        (1500, "0000011000-01", 2, 2, 1, 1, 1, 650, 1, 0.75, 0.5, 0),
        (1501, "0000011001-01", 3, 3, 2, 2, 2, 651, 3, 2.5, None, 0),
        (1502, "0000011002", 1, 2, 1, 1, 1, 652, -2, -1.5, None, 0),
        (1503, "0000011003-01", 1, 2, 1, 1, 1, 650, None, 3.5, None, 1),
        (1504, "0000011004-02", 1, 2, 1, 5, 1, 650, 1, 1.5, None, 0),
        (1505, "0000011402-01", 1, 2, 1, 1, 1, 653, 2, 2.5, None, 0),
        (1506, "0000011403-01", 1, 2, 1, 1, 1, 654, 2, 2.5, None, 0),
        (1507, "0000011400-01", 1, 2, 1, 1, 1, 655, 2, 2.5, None, 0),
        (1508, "0000011008-01", 1, 2, 2, 1, 2, 656, 4, 4.5, None, 0),
    ]
    _rows(db, "AOADINFO", ("ID", "ADNUMBER", "PRODSTATUSID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP", "ADTYPEID",
                           "PRODMETHODID"), [(a[0], a[1], a[2], a[3], a[4], 1, a[5]) for a in ads])
    _rows(db, "AOADRUNSCHEDULE", ("ID", "ADID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "PLACEMENTID",
                                  "POSITIONID", "RUNDATEFIRST", "RUNDATELAST", "ISSTANDBY"),
          [(a[0] + 1000, a[0], a[7], 1, 1, a[6], 1, 1, None if a[8] is None else day + a[8],
            None if a[8] is None else day + a[8], a[11]) for a in ads])
    _rows(db, "AOADRUNDATES", ("ADRUNSCHEDULEID", "STARTDATE"), [(a[0] + 1000, day + (a[8] or 0)) for a in ads])
    _rows(db, "AOSTANDBYRUNDATES", ("ADRUNSCHEDULEID", "STARTDATE", "ENDDATE"), [(2503, day + 1, day + 4)])
    _rows(db, "AOADCONTENT", ("ADINFOID", "VERSIONNUM", "PRODDEADLINE", "PROOFDEADLINE", "NUMCOLUMNS", "PRODADWIDTH",
                              "PRODADDEPTH", "COLORTYPEID"),
          [(a[0], 1, day + a[9], None if a[10] is None else day + a[10], 1, 2340, 1440, 2) for a in ads])
    # Ad 1507 joins two others (1505 and 1506).
    _rows(db, "KV_PARENTJOINTADS", ("AOADINFOID",), [(1507,), (1507,)])
    # Two ads carry comments: the list marks them in its Comments column.
    _rows(db, "KV_ADLATESTCHANGES", ("ADINFOID", "COMMENTHISTORYID"), [(1500, 1), (1507, 2)])
    _rows(db, "RTCHARGEENTRYELEM", ("ADRUNSCHEDULEID", "CATEGORYCODE", "CATEGORYSUBCODE", "EFFECTIVEDATE"),
          [(2500, 0, 1, day + 1)])


def _seed_contacts_and_queues(db):
    db.raw("UPDATE AOADCONTENT SET PAGETYPEID = 1 WHERE ADINFOID = 1000")
    # Gutter sizes in twips, as every size is stored.
    _rows(db, "KV_GUTTERSIZE", ("ID", "NAME", "GUTTERSIZE"), [(1, "Narrow", 144), (2, "Wide", 288)])
    # John has order O-502 (ad A1002 and preprint PP3000) open in the booking
    # application; preflight holds ad 0000011002.
    _rows(db, "LOCKOBJECT", ("USERID", "OBJECTID", "OBJECTTYPE"), [(2, 502, 1)])
    # Mary has the order of internet campaign W4002 (O-511) open there too.
    _rows(db, "LOCKOBJECT", ("USERID", "OBJECTID", "OBJECTTYPE"), [(3, 511, 1)])
    _rows(db, "KV_LOCKOBJECT", ("OBJECTTYPE", "OBJECTID", "USERID", "LOCKTIME", "ISPREPRINT", "REASON",
                                "CAMPAIGNUNITID"), [(2, 1502, 3, kvsql.now_julian() - 0.01, 0, "Preflight", 0)])
    _rows(db, "KV_CONTACTPERSONROLES", ("ID", "NAME"),
          [(1, "Approve Proof"), (2, "Receive Invoice"), (3, "Proofing"), (4, "Read Only")])
    # The bakery's contacts for the e-proof administration: Ann has no
    # address, so she is not listed there; Tom also receives invoices.
    _rows(db, "CONTACTPERSON", ("CONTACTPERSONID", "ACCOUNTID", "TITLE", "FIRSTNAME", "MIDDLEINITIAL", "LASTNAME",
                                "EMAILADDRESS", "PRIMARYCONTACTFLAG", "PRIMARYTELEPHONE", "PRIMARYEXTENSION",
                                "SECONDARYTELEPHONE", "SECONDARYEXTENSION", "FAXNUMBER", "CELLPHONENUMBER", "SEX"), [
        (1, 100, "Ms", "Bea", "", "Baker", "bea@bakery.example.invalid", 1, "555-0110", "12", "555-0111", "",
         "555-0119", "555-0190", "F"),
        (2, 100, "Mr", "Tom", "J", "Flour", "tom@bakery.example.invalid", 0, "555-0120", "", "", "", "", "", "M"),
        (3, 100, "Mrs", "Ann", "", "Crust", None, 0, "555-0130", "", "", "", "", "", "F")])
    _rows(db, "KV_CONTACTPERSONIDASROLES", ("CONTACTPERSONID", "CONTACTPERSONROLEID"), [(1, 1), (2, 1), (2, 2), (2, 4)])
    _rows(db, "KV_CUSTOMERPROOFEMAIL", ("CUST_ID", "PROOFEMAILADDRESS"),
          [(100, "proofs@bakery.example.invalid"), (100, "artwork@bakery.example.invalid")])
    _seed_previews_and_deliveries(db)
    _rows(db, "KV_ALLOWSALESREPTOAPPROVE", ("CUSTOMERID", "SALESREPAPPROVE"), [(100, 1)])
    _rows(db, "KV_EXTERNALCATEGORY", ("ID", "NAME"), [(7, "External Artwork")])
    _rows(db, "KV_REMINDERQUEUE", ("AOADINFOID", "REMINDEROVERRULE"), [(1000, 0), (1001, 1)])
    # Outsourcing: every group has its outsourcer's address, FTP account and message texts.
    for group, outsourcer in ((1, "studio"), (2, "layouts")):
        for name, value in (("OSEmailAddress", outsourcer + "@example.invalid"),
                            ("OSConnectivityPath", "\\\\outsourcer\\" + outsourcer), ("OSftpPort", "21"),
                            ("OSftpUsername", outsourcer), ("OSftpPassword", ""), ("OSFtpOut", "/out"),
                            ("OSFtpInProof", "/in/proof"), ("OSFtpInOutput", "/in/output"),
                            ("OSJJRequest", "New work order"), ("OSJJProof", "3"),
                            ("OSJJProofDisApproved", "2"), ("OSJJCreateOutput", "5")):
            _setting(db, 161, name, value, group=group)
    # The actions that offer outsourcing requests and record job-jacket imports.
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (50, 161, "New Work Order"), (51, 161, "Proof Requested"), (52, 161, "Change Ad"), (53, 161, "Killed Ad"),
        (54, 161, "Import Job Jacket")])


# The stored JPEG preview of A1000 (made from demo/A1000_preview.ps).
DEMO_JPEG_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo", "A1000_preview.jpg")


def _demo_eps():
    """A DOS EPS file: its header, a tiny PostScript part and an uncompressed
    grey TIFF (a framed card with a band) as its preview."""
    postscript = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 120 80\nshowpage\n"
    width, height = 120, 80
    pixels = bytes(0 if x < 3 or y < 3 or x >= width - 3 or y >= height - 3 else
                   90 if 30 <= y < 50 else 235
                   for y in range(height) for x in range(width))
    entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
               (273, 4, 1, 8), (277, 3, 1, 1), (278, 3, 1, height), (279, 4, 1, len(pixels))]
    tiff = b"II*\x00" + struct.pack("<I", 8 + len(pixels)) + pixels + struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        tiff += struct.pack("<HHII", tag, kind, count, value) if kind == 4 else \
            struct.pack("<HHIHH", tag, kind, count, value, 0)
    tiff += struct.pack("<I", 0)
    header = struct.pack("<IIIIIIIH", 0xC6D3D0C5, 30, len(postscript), 0, 0, 30 + len(postscript), len(tiff),
                         0xFFFF)
    return header + postscript + tiff


def _seed_previews_and_deliveries(db):
    """A1000's stored JPEG preview and A1001's stored EPS, the run dates'
    start and end, flights with quantities, and e-proof deliveries of order
    O-500 (A1000 and the campaign W4000)."""
    with open(DEMO_JPEG_FILE, "rb") as jpeg:
        DEMO_JPEG = jpeg.read()
    eps = _demo_eps()
    day = int(kvsql.now_julian() + 0.5) - 0.5
    _rows(db, "SHBLOBDATA", ("ID", "BLOBBYTES", "BLOBDATA", "BLOBTYPE"), [
        (1, len(DEMO_JPEG), base64.b64encode(DEMO_JPEG).decode("ascii"), 31),
        (2, len(eps), base64.b64encode(eps).decode("ascii"), 2)])
    db.raw("UPDATE AOADCONTENT SET ADPREVIEWBLOBID = 1 WHERE ADINFOID = 1000")
    db.raw("UPDATE AOADCONTENT SET EPSBLOBID = 2 WHERE ADINFOID = 1001")
    db.raw("UPDATE AOADRUNDATES SET ENDDATE = STARTDATE WHERE ENDDATE IS NULL")
    db.raw("UPDATE AOINFLIGHT SET QUANTITYREQUESTED = 2500 WHERE QUANTITYREQUESTED IS NULL")
    # The flight group every demo flight runs in, late enough that no demo
    # date search finds the campaigns by it.
    _rows(db, "AOINFLIGHTGROUP", ("ID", "STARTDATE", "ENDDATE"), [(1, day + 40, day + 61)])
    db.raw("UPDATE KV_CONTACTPERSONROLES SET DESCRIPTION = NAME")
    _rows(db, "AODOCDELIVERYMEDIA", ("ID", "NAME"), [(1, "PDF"), (2, "JPEG")])
    _rows(db, "AODOCDELIVERYMETHOD", ("ID", "NAME"), [(1, "E-mail"), (2, "Web proof")])
    _rows(db, "CUSTOMERADDRESS", ("ADDRESSID", "ACCOUNTID", "EMAILADDRESS"),
          [(71, 100, "proofs@bakery.example.invalid"), (72, 100, "bea@bakery.example.invalid")])
    # Delivered a week ago and more: the searches by earliest deadline read
    # these dates too, and no demo search window reaches back that far.
    _rows(db, "AODOCUMENTS", ("ADORDERID", "DELIVERYDATE", "DOCTYPE", "DELIVERYMEDIAID", "DELIVERYMETHODID",
                              "CUSTOMERADDRESSID"), [
        (500, day - 9, 3, 1, 1, 71), (500, day - 8, 3, 2, 2, 72),
        # Not an e-proof, and one that went to no customer address.
        (500, day - 8, 1, 1, 1, 71), (500, day - 7, 3, 1, 2, None)])


def _seed_lookup_ads(db):
    """What the ad-number lookup finds by each of its search fields: the print
    ad 0000000982-01 and the preprint 0000000983-01 of "Quayside Florist"
    (account Q-982), sold by John Q Doe, and that customer's internet campaign
    0000000982-01 with two units (4607, 4608); the saved versions of the print
    ad (scripts/run.sh puts its folders on the demo file server); the
    "Revert to Version" action. Their dates lie two months ahead, and their
    statuses are not the ones searched for, beyond the search windows and statuses the other demo ads
    are told apart by."""
    day = int(kvsql.now_julian() + 0.5) - 0.5 + 60  # midnight, two months from today
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [(20, 161, "Revert to Version")])
    _rows(db, "CUSTOMER", ("ACCOUNTID", "ACCOUNTNUMBER", "NAME1", "PRIMARYCITY"), [(160, "Q-982", "Quayside Florist", "Porthaven")])
    _rows(db, "AOADORDER", ("ID", "ADORDERNUMBER", "ORDERSTATUSID", "SELLERID", "REPID", "CREATEDATE"),
          [(660, "0000000660", 1, 2, 2, day - 400), (661, "0000000661", 1, 2, 2, day - 400)])
    _rows(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY"),
          [(660, 160, 1, 1, 1), (661, 160, 1, 1, 1)])
    _rows(db, "AOADINFO", ("ID", "ADNUMBER", "PRODSTATUSID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP", "ADTYPEID",
                           "PRODMETHODID"), [(1600, "0000000982-01", 2, 2, 1, 1, 1)])
    _rows(db, "AOADRUNSCHEDULE", ("ID", "ADID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "PLACEMENTID",
                                  "POSITIONID", "RUNDATEFIRST", "RUNDATELAST", "ISSTANDBY"),
          [(2600, 1600, 660, 2, 1, 1, 1, 1, day + 1, day + 1, 0)])
    _rows(db, "AOADRUNDATES", ("ADRUNSCHEDULEID", "STARTDATE"), [(2600, day + 1)])
    _rows(db, "AOADCONTENT", ("ADINFOID", "VERSIONNUM", "PRODDEADLINE", "NUMCOLUMNS", "PRODADWIDTH", "PRODADDEPTH",
                              "COLORTYPEID"), [(1600, 1, day + 0.75, 2, 4860, 2880, 2)])
    _rows(db, "AOPREPRINTINFO", ("ID", "PREPRINTNUMBER", "PREPRINTTYPEID", "PREPRINTCOLORID", "SIDES", "PAGECOUNT",
                                 "PRODMETHODID"), [(3600, "0000000983-01", 1, 1, 2, 4, 1)])
    _rows(db, "AOPRPRUNSCHEDULE", ("ID", "PREPRINTID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID"),
          [(3700, 3600, 661, 1, 1, 1)])
    _rows(db, "AOPRPRUNDATES", ("PRPRUNSCHEDULEID", "STARTDATE", "ENDDATE", "PREPRINTID"),
          [(3700, day + 8, day + 8, 3600)])
    _rows(db, "KV_PREPRINTINFO", ("PREPRINTINFOID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP", "PRODSTATUSID", "PRIORITY"),
          [(3600, 2, 1, 4, 0)])
    _rows(db, "AOINCAMPAIGN", ("ID", "CAMPAIGNNUMBER", "CAMPAIGNTYPEID", "CAMPAIGNCATID", "VIEWTYPE",
                               "QUANTITYREQUESTED", "STARTDATE", "ENDDATE", "INTERNALNOTESID", "ADORDERID"),
          [(4600, "0000000982-01", 1, 1, 1, 5000, day + 2, day + 20, 0, 660)])
    _rows(db, "AOINCAMPAIGNUNIT", ("ID", "CAMPAIGNID", "INTERNETUNITID"), [(4607, 4600, 1), (4608, 4600, 2)])
    _rows(db, "AOINFLIGHT", ("CAMPAIGNID", "INTERNETUNITID", "SITEID", "SECTIONID", "PAGEID", "FLIGHTGROUPID"),
          [(4600, 1, 1, 1, 1, 1), (4600, 2, 2, 1, 1, 1)])
    _rows(db, "KV_INTERNETADINFO", ("ID", "CAMPAIGNID", "CAMPAIGNUNITID", "ASSIGNEDPRODUCTIONGROUPID", "STATUSID",
                                    "ASSIGNEDTO", "PRIORITY", "COMPLEXITYID"),
          [(4607, 4600, 4607, 1, 4, 2, 0, 1), (4608, 4600, 4608, 1, 4, 2, 0, 1)])


def _seed_history(db):
    """What the History page shows: status changes, comments (one a resize
    in twips, one on two lines, one without a time) and editing sessions of
    ad A1000, preprint PP3000 and the internet ad W4000."""
    # Midnight of today; no time falls on a whole Julian day, which SQLite
    # would store as an integer that the date functions no longer see as one.
    day = int(kvsql.now_julian() + 0.5) - 0.5
    resize = "Smaller page(Old size: 4860 x 4320 twips     New Size: 2340 x 2880 twips)"
    _rows(db, "AOADHISTORY", ("ID", "ADINFOID", "USERID", "ACTION", "TIMESTAMP", "REASON", "REVISIONNO",
                              "WORKSTATIONADDRESS", "CUSTOMERID"), [
        (9001, 1000, 1, "Status Change", day - 3 + 0.375, "Booked and ready", 1, "DESK-01", 100),
        (9002, 1000, 2, "Opening an Ad", day - 2 + 0.4, "", 1, "MAC-07", 100),
        (9003, 1000, 2, "Resize Ad", day - 2 + 0.45, resize, 1, "MAC-07", 100),
        (9004, 1000, 3, "Add Comment", day - 1 + 0.6, "Customer called:\r\nlogo must be larger", None, "DESK-02", 100),
        (9005, 1000, 1, "Status Change", day - 0.2, "Proof sent by mail", 1, "DESK-01", 100),
        (9006, 1001, 2, "Status Change", day - 1, "Started", 1, "MAC-07", 101)])
    _rows(db, "KV_AOADHISTORY", ("AOADHISTORYID", "PREVPRODSTATUSID", "NEWPRODSTATUSID", "ACTIONID"), [
        (9001, 0, 1, 1), (9005, 2, 3, 1), (9006, 1, 2, 1)])
    _rows(db, "KV_AOPREPRINTHISTORY", ("ID", "PREPRINTINFOID", "USERID", "ACTIONID", "TIMESTAMP", "REASON",
                                       "REVISIONNO", "WORKSTATIONADDRESS", "CUSTOMERID", "PREVPRODSTATUSID",
                                       "NEWPRODSTATUSID"), [
        (9101, 3000, 1, 1, day - 2 + 0.3, "Insert booked", 1, "DESK-01", 100, 0, 1),
        (9102, 3000, 2, 5, day - 1 + 0.52, "Paper stock confirmed", 1, "MAC-07", 100, -1, -1)])
    _rows(db, "KV_INTERNETADHISTORY", ("ID", "CAMPAIGNID", "CAMPAIGNUNITID", "USERID", "WORKSTATION", "ACTIONID",
                                       "TIMESTAMP", "REASON", "PREVPRODSTATUSID", "NEWPRODSTATUSID"), [
        (9201, 4000, 4100, 1, "DESK-01", 1, day - 2 + 0.52, "Campaign booked", 0, 1),
        (9202, 4000, 4100, 2, "MAC-07", 5, day - 1 + 0.52, "Banner text approved", -1, -1),
        (9203, 4000, 4100, 2, "MAC-07", 3, None, "", -1, -1)])
    _rows(db, "KV_SESSIONHISTORY", ("ID", "ADINFOID", "USERID", "STARTDATE", "ENDDATE", "DURATION", "IDLETIME"), [
        (9301, 1000, 2, day - 2 + 0.4, day - 2 + 0.4 + 3725 / 86400.0, 3725, 0),
        (9302, 1000, 3, day - 1 + 0.55, day - 1 + 0.55 + 600 / 86400.0, 600, 120)])
    _rows(db, "KV_PREPRINTSESSIONHISTORY", ("ID", "PREPRINTINFOID", "USERID", "STARTDATE", "ENDDATE", "DURATION",
                                            "IDLETIME"), [
        (9401, 3000, 2, day - 1 + 0.45, day - 1 + 0.45 + 59 / 86400.0, 59, 0)])


def _seed_file_server(db):
    """The production actions the ad-file commands record, and each group's
    output, proof and archive folders on the demo file server (drive S:, laid
    out by scripts/run.sh)."""
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (8, 161, "Create Final Output"), (9, 161, "Restart an Ad"), (10, 161, "Archive Ad"), (11, 161, "Purge Ad")])
    for group, folder in ((1, "Display"), (2, "Classified")):
        out = "S:\\Output\\" + folder + "\\"
        for name, value in (("Specified", out + "Specified"), ("PrefsFinalBWPath", out + "FinalBW"),
                            ("PrefsFinalColorPath", out + "FinalColor"), ("PrefsProofBWPath", out + "ProofBW"),
                            ("PrefsProofColorPath", out + "ProofColor"), ("PrefsEProofPath", out + "EProof"),
                            ("PrefsEproofArchivePath", out + "EProofArchive"),
                            ("PrefsAdFolderArchivePath", "S:\\Archive\\" + folder), ("WorkFlow", "PDF"),
                            ("PrefsCreateAdStatus", "4")):
            _setting(db, 161, name, value, group=group)


def _seed_customers(db):
    """The florist's order 660 (print ad 0000000982-01, campaign 4600) as the
    Customer Info page shows it: the florist orders, the bakery pays, and the
    agency Cafe Muller has a role only. The florist has two contacts, one
    with notes (their roles are left to the tests: the e-proof checks count
    every role link of the demo), and account notes."""
    _rows(db, "AOORDERROLES", ("ID", "NAME"), [(3, "Agency"), (4, "Payer")])
    db.raw("UPDATE AOORDERCUSTOMERS SET PAYEDBY = PRIMARYPAYORFLAG WHERE ADORDERID <> 660")
    _rows(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY",
                                   "PAYEDBY"), [(660, 100, 0, 1, 0, 1)])
    _rows(db, "AOORDERROLESLINK", ("ADORDERID", "CUSTOMERID", "ORDERROLESID"),
          [(660, 100, 4), (660, 101, 3)])
    _rows(db, "KV_CONTACTPERSONROLES", ("ID", "NAME"),
          [(5, "Ad Content Email Reminder"), (6, "Ad Content SMS Reminder")])
    _rows(db, "CONTACTPERSON", ("CONTACTPERSONID", "ACCOUNTID", "TITLE", "FIRSTNAME", "MIDDLEINITIAL", "LASTNAME",
                                "EMAILADDRESS", "PRIMARYCONTACTFLAG", "PRIMARYTELEPHONE", "PRIMARYEXTENSION",
                                "CELLPHONENUMBER", "SEX", "BUSINESSAREAID"), [
        (60, 160, "Ms", "Rose", "", "Petal", "rose@florist.example.invalid", 1, "5550160", "16", "01700160", "F", None),
        (61, 160, "Mr", "Ivy", "K", "Stem", None, 0, "5550161", "", "", "M", None)])
    _rows(db, "contactPersonNotes", ("NoteId", "OwnerLinkId", "NoteText"), [
        (600, 60, "Prefers proofs before noon."), (601, 60, "Spring campaign: tulips on every ad."),
        (602, 60, "New shop opens in May.")])
    _rows(db, "KV_ACCOUNTNOTES", ("ACCOUNTID", "CUSTOMER_NOTES", "ADMATERIAL_CONTACT", "GRAPHICAL_PROFILES",
                                  "PROOFING_CONTACT", "IMAGE_BANK"),
          [(160, None, "Rose Petal", "Green and white, serif headings", "Rose Petal", "Spring shoot 2026")])


def _seed_status_reports(db):
    """The production actions the status dialog and the plug-ins' reports
    name, and change markers on the florist's ad and preprint."""
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (31, 161, "EProof Sent"), (32, 161, "Mark Resolved"), (33, 161, "Change Status"),
        (34, 161, "Create Output"), (35, 161, "Skip Proof"), (36, 161, "Comments")])
    _rows(db, "KV_ADCHANGES", ("ID", "AOADINFOID", "ISDIGITALAD", "HASHADCHANGES"),
          [(1, 1600, 1, 1), (2, 3600, 0, 1)])


def _seed_run_spans(db):
    """Each print run date as the span and ad the proof schedule reads (one day each)."""
    db.raw("UPDATE AOADRUNDATES SET ENDDATE = STARTDATE, "
           "ADID = (SELECT S.ADID FROM AOADRUNSCHEDULE S WHERE S.ID = AOADRUNDATES.ADRUNSCHEDULEID)")


# Components, as scripts/run.sh places their files on the demo file server
# (testservice/demo_files.py): id, name, type, group, status, attribute,
# file status (0 present, 1 archived), colour content.
DEMO_COMPONENTS = (
    (7001, "Florist logo", 5, 1, 1, 3, 0, 3),
    (7002, "Tulip photo", 3, 1, 2, 4, 0, 3),
    (7003, "Spring artwork", 1, 1, 1, 5, 1, 4),
    (7004, "Price list", 6, 2, 2, None, 0, 5),
    (7005, "Banner", 5, 1, 1, 6, 0, 3),
    (7006, "Bakery logo", 3, 1, 2, 1, 0, 2),
)


def _seed_components(db):
    """Components of the florist's ad, preprint and campaign and of the bakery's
    ad: placed, camera-ready, archived and plain ones, in both groups."""
    day = int(kvsql.now_julian() + 0.5) - 0.5
    for index, (cid, name, kind, group, status, attribute, file_status, colour) in enumerate(DEMO_COMPONENTS):
        _rows(db, "KV_GRAPHICADLOGO", ("GRAPHICADLOGOID", "EXTERNALNAME", "DESCRIPTION", "NOTES", "GRAPHICTYPE",
                                       "ASSIGNEDPRODUCTIONGROUP", "DATECREATED", "LASTEDITDATE", "COLORCONTENTTYPE",
                                       "CREATINGUSERID", "STATUSID", "ATTRIBUTEID", "FILESTATUS",
                                       "XPIXELCOUNT", "YPIXELCOUNT", "USEDCOUNT", "ASSOCIATIONCOUNT"),
              [(cid, name, name + " for the demo", "Demo notes  " if cid == 7001 else None, kind, group,
                day - 10 + index, day - 2 + index * 0.25, colour, 1 + index % 2, status, attribute,
                file_status, 120, 80, 1, 1)])
    # Print ad 0000000982-01 (1600), its preprint (3600) and the bakery's ad A1000.
    _rows(db, "KV_GRAPHICASADINFO", ("ADINFOID", "ISPREPRINT", "GRAPHICADLOGOID", "ISCAMERAREADY", "ISUSED",
                                     "ISPROCESSED"), [
        (1600, 0, 7001, 0, 1, 0), (1600, 0, 7002, 1, 0, 0), (1600, 0, 7003, 0, 0, 0),
        (3600, 1, 7004, 0, 0, 0), (3600, 1, 7001, 0, 0, 0), (1000, 0, 7006, 0, 0, 0)])
    _rows(db, "KV_GRAPHICASINTERNETADINFO", ("CAMPAIGNID", "CAMPAIGNUNIT", "GRAPHICADLOGOID", "ISCAMERAREADY",
                                             "ISUSED"), [
        (4600, 4607, 7005, 1, 0), (4600, 4607, 7001, 0, 1), (4000, 4100, 7006, 0, 0)])
    _seed_component_care(db)


# The camera-ready bakery logo (group 1) is booked for ad A1002 of the
# Classified group, which holds an identical file of its own (same checksum).
DEMO_COMPONENT_COPY = (7007, "Bakery logo", 3, 2, 2, 1, 0, 2)
DEMO_SHARED_CHECKSUM = 3735928559


def _seed_component_care(db):
    """What the component actions need: their production actions, a
    camera-ready link whose component exists in the ad's other group, and the
    customers of a component."""
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [
        (43, 161, "Mark Art Usable"), (44, 161, "CameraReady fail"), (45, 161, "Manual Preflight"),
        (46, 161, "Override Preflight Result")])
    cid, name, kind, group, status, attribute, file_status, colour = DEMO_COMPONENT_COPY
    _rows(db, "KV_GRAPHICADLOGO", ("GRAPHICADLOGOID", "EXTERNALNAME", "DESCRIPTION", "GRAPHICTYPE",
                                   "ASSIGNEDPRODUCTIONGROUP", "COLORCONTENTTYPE", "STATUSID", "ATTRIBUTEID",
                                   "FILESTATUS", "XPIXELCOUNT", "YPIXELCOUNT", "CREATINGUSERID"),
          [(cid, name, name + " for the demo", kind, group, colour, status, attribute, file_status, 120, 80, 1)])
    db.raw("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ? WHERE GRAPHICADLOGOID IN (7006, 7007)", (DEMO_SHARED_CHECKSUM,))
    _rows(db, "KV_GRAPHICASADINFO", ("ADINFOID", "ISPREPRINT", "GRAPHICADLOGOID", "ISCAMERAREADY", "ISUSED",
                                     "ISPROCESSED"), [(1002, 0, 7006, 1, 0, 0)])
    _rows(db, "KV_GRAPHICASCUSTOMER", ("GRAPHICADLOGOID", "CUSTOMERACCOUNTID"), [(7001, "160")])


def _seed_start_ad(db):
    """What Start Ad reads: the application-wide copy-all switch of a pickup
    (off), and the layout application of both groups, as the plug-in peer
    plays InDesign."""
    _setting(db, 163, "PrefsIsPickupAllCheck", "0")
    db.raw("UPDATE SHAPPSETTINGS SET VARVALUE = 'Adobe InDesign' WHERE PROGRAMID = 161 AND VARNAME = 'Application'")


def _seed_comments_and_stations(db):
    """The comments behind the comment markers of ads 1500 and 1507 (1500 has
    an older one too), the action Modify AssignedTo records, and a station
    that may create final output from status 3, which Classified, creating
    final output itself, offers for its ad 0000011001-01."""
    day = int(kvsql.now_julian() + 0.5) - 0.5
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [(47, 161, "Change Assigned To")])
    # The actions the priority and abort-preflight procedures name in the
    # histories: a preprint's History page shows an entry by its action id.
    _rows(db, "AOPRODACTION", ("ID", "PROGRAM", "NAME"), [(48, 161, "Assign Priority"), (49, 161, "Abort Preflight")])
    _rows(db, "AOADHISTORY", ("ID", "ADINFOID", "USERID", "ACTION", "TIMESTAMP", "REASON", "REVISIONNO",
                              "WORKSTATIONADDRESS", "CUSTOMERID"), [
        (9301, 1500, 2, "Comments", day - 2 + 0.4, "Older note: check the florist's phone number", 1, "MAC-07", 100),
        (9302, 1500, 3, "Comments", day - 1 + 0.55, "Customer wants the roses in red", 1, "DESK-02", 100),
        (9303, 1507, 2, "Comments", day - 1 + 0.6, "Joint ad: keep both parts the same size", 1, "MAC-07", 100)])
    _rows(db, "KV_STATIONACTION", ("ID", "STATIONID", "ACTIONID"), [(1, 1, 8)])
    _rows(db, "KV_STATIONSTATUS", ("ID", "STATIONID", "STATUSID"), [(1, 1, 3)])
    _setting(db, 161, "IsAutoCreateFinalOutput", "1", group=2)


def _seed_component_import(db):
    """What the component import and the customer picker read: the customer
    types."""
    _rows(db, "CUSTOMERTYPE", ("ID", "NAME"), [(1, "Retail"), (2, "Agency")])
    db.raw("UPDATE CUSTOMER SET TYPEID = 1 WHERE TYPEID IS NULL AND ACCOUNTID <> 101")
    db.raw("UPDATE CUSTOMER SET TYPEID = 2 WHERE ACCOUNTID = 101")


# An earlier florist ad whose artwork in use lies in the archive (file status
# 1; demo_files.py puts its files there): a pickup of 0000000984-01 brings
# them back.
DEMO_PICKUP_COMPONENT = (7008, "Autumn artwork", 1, 1, 1, 5, 1, 4)


def _seed_archived_pickup(db):
    _rows(db, "AOADINFO", ("ID", "ADNUMBER", "PRODSTATUSID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP", "ADTYPEID",
                           "PRODMETHODID"), [(1610, "0000000984-01", 5, 2, 1, 1, 1)])
    cid, name, kind, group, status, attribute, file_status, colour = DEMO_PICKUP_COMPONENT
    _rows(db, "KV_GRAPHICADLOGO", ("GRAPHICADLOGOID", "EXTERNALNAME", "DESCRIPTION", "GRAPHICTYPE",
                                   "ASSIGNEDPRODUCTIONGROUP", "COLORCONTENTTYPE", "STATUSID", "ATTRIBUTEID",
                                   "FILESTATUS", "XPIXELCOUNT", "YPIXELCOUNT", "CREATINGUSERID"),
          [(cid, name, name + " for the demo", kind, group, colour, status, attribute, file_status, 120, 80, 1)])
    _rows(db, "KV_GRAPHICASADINFO", ("ADINFOID", "ISPREPRINT", "GRAPHICADLOGOID", "ISCAMERAREADY", "ISUSED",
                                     "ISPROCESSED"), [(1610, 0, cid, 0, 1, 0)])


def _seed_final_status(db):
    """The application-wide final status, named by its id (5, "Final"): closing
    an ad in it keeps the status."""
    _setting(db, 163, "PrefsAppFinalStatus", "5")
def _seed_demo_roads(db):
    """What the demo roads README names need: the plug-ins in use (Start Ad),
    proofs named by ad number (the e-proof of A1000 is A1000.jpg), the
    statuses an opened and a restarted ad get (held as status ids), an ad
    column in points (117 pt and a 9 pt gutter: 2340 and 180 twips; an ad type
    whose width is a measure holds it in twips, which the program reads as
    twentieths of the column definition's unit), the bleed column shown with
    A1000 bleeding, and reminders let through in the Display group."""
    _setting(db, 163, "PrefsAppIsDisablePlugins", "0")
    for group in (1, 2):
        _setting(db, 161, "PrefsProofNamingConvn", "AdNumber", group=group)
    db.raw("UPDATE SHAPPSETTINGS SET VARVALUE = '2' WHERE PROGRAMID = 161 AND VARNAME = 'PrefsOpenAdStatus'")
    db.raw("UPDATE SHAPPSETTINGS SET VARVALUE = '1' WHERE PROGRAMID = 161 AND VARNAME = 'PrefsRestartAdStatus'")
    db.raw("UPDATE AOCOLUMNDEF SET COLUMNWIDTH = 117, GUTTERWIDTH = 9, UNITMEASURE = 5 WHERE ID = 1")
    _setting(db, 163, "PrefsAppShowBleed", "1")
    db.raw("UPDATE AOADINFO SET BLEEDFLAG = 1 WHERE ID = 1000")
    _setting(db, 161, "PrefsSorwickReminderOverrule", "0", group=1)
