"""The demo department and, beside it, a busy one: many thousands of print
ads, preprints and internet campaigns in production group 1, so that searches
and lists can be tried at the size a large newspaper has."""

import seed_demo
import kvsql

PRINT_ADS = 6000
PREPRINTS = 300
CAMPAIGNS = 3000
CUSTOMERS = 250


def seed(db):
    """Fills an empty database; a database that already holds users is left alone."""
    if db.raw("SELECT COUNT(*) FROM USRUSERS")[0][0]:
        return
    seed_demo.seed(db)
    seed_demo.in_transaction(db, _seed_bulk)


def _many(db, table, columns, rows):
    marks = ", ".join("?" for _ in columns)
    db.connection.executemany("INSERT INTO %s (%s) VALUES (%s)" % (table, ", ".join(columns), marks), rows)


def _seed_bulk(db):
    day = int(kvsql.now_julian() + 0.5) - 0.5  # midnight of today
    customers = range(10000, 10000 + CUSTOMERS)
    _many(db, "CUSTOMER", ("ACCOUNTID", "ACCOUNTNUMBER", "NAME1", "PRIMARYADDRESS1", "PRIMARYCITY", "PRIMARYTELEPHONE"),
          [(c, "L-%d" % c, "Customer %d & Sons" % c, "%d Long Road" % (c % 97), "Porthaven", "555-%04d" % (c % 10000))
           for c in customers])

    def customer(i):
        return 10000 + i % CUSTOMERS

    # One order per ad; ids far above the demo ones.
    orders = [(100000 + i, "%010d" % (100000 + i), 1, 5, 5, day - 1 - i % 20) for i in range(PRINT_ADS)]
    _many(db, "AOADORDER", ("ID", "ADORDERNUMBER", "ORDERSTATUSID", "SELLERID", "REPID", "CREATEDATE"), orders)
    _many(db, "AOORDERCUSTOMERS", ("ADORDERID", "CUSTOMERID", "PRIMARYORDERERFLAG", "PRIMARYPAYORFLAG", "ORDEREDBY"),
          [(100000 + i, customer(i), 1, 1, 1) for i in range(PRINT_ADS)])

    ads = [(200000 + i, "%010d-01" % (200000 + i), 1 + i % 4, 2, 1, 1 + i % 2, 1 + i % 2,
            "Comment %d" % i if i % 3 else None, "P-%d" % i if i % 5 == 0 else None) for i in range(PRINT_ADS)]
    _many(db, "AOADINFO", ("ID", "ADNUMBER", "PRODSTATUSID", "ASSIGNEDTO", "ASSIGNEDPRODUCTIONGROUP", "ADTYPEID",
                           "PRODMETHODID", "PRODCOMMENTS", "PICKUPNUMBER"), ads)
    schedules = [(300000 + i, 200000 + i, 100000 + i, 1 + i % 2, 1 + i % 2, 1 + i % 2, 1 + i % 2, 1 + i % 2,
                  day + 1 + i % 10, day + 1 + i % 10, 0) for i in range(PRINT_ADS)]
    _many(db, "AOADRUNSCHEDULE", ("ID", "ADID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "PLACEMENTID",
                                  "POSITIONID", "RUNDATEFIRST", "RUNDATELAST", "ISSTANDBY"), schedules)
    _many(db, "AOADRUNDATES", ("ADRUNSCHEDULEID", "STARTDATE", "ENDDATE"), [(s[0], s[8], s[8]) for s in schedules])
    _many(db, "AOADCONTENT", ("ADINFOID", "VERSIONNUM", "PRODDEADLINE", "PROOFDEADLINE", "NUMCOLUMNS", "PRODADDEPTH",
                              "PRODADWIDTH", "ADWIDTH", "ADDEPTH", "COLORTYPEID"),
          [(200000 + i, 1, day + 0.5 + i % 10, day + 0.25 + i % 10, 1 + i % 6, 1440 * (1 + i % 8), 2340, 2340,
            1440 * (1 + i % 8), 1 + i % 2) for i in range(PRINT_ADS)])
    _many(db, "KV_DIGITALADINFO", ("ADINFOID", "PRIORITY"), [(200000 + i, i % 3) for i in range(PRINT_ADS)])

    _many(db, "AOPREPRINTINFO", ("ID", "PREPRINTNUMBER", "DATEEXPECTED", "PRINTERNOTES", "PREPRINTTYPEID",
                                 "PREPRINTCOLORID", "SIDES", "PAGECOUNT", "OVERRIDEWIDTH", "OVERRIDEDEPTH", "PRODMETHODID"),
          [(400000 + i, "PL%d" % (400000 + i), day + 2.5 + i % 10, "Notes %d" % i, 1 + i % 2, 1 + i % 2, 2, 4 + i % 8,
            0, 0, 1) for i in range(PREPRINTS)])
    _many(db, "AOPRPRUNSCHEDULE", ("ID", "PREPRINTID", "ADORDERID", "PRODUCTID", "EDITIONID", "ZONEID", "NOTES"),
          [(410000 + i, 400000 + i, 100000 + i, 1, 1, 1, "Insert") for i in range(PREPRINTS)])
    _many(db, "AOPRPRUNDATES", ("PRPRUNSCHEDULEID", "STARTDATE", "ENDDATE"),
          [(410000 + i, day + 3 + i % 10, day + 3 + i % 10) for i in range(PREPRINTS)])
    _many(db, "KV_PREPRINTINFO", ("PREPRINTINFOID", "ASSIGNEDTO", "COMPLEXITYID", "ASSIGNEDPRODUCTIONGROUP",
                                  "PRODSTATUSID", "PRIORITY"), [(400000 + i, 2, 1, 1, 1 + i % 4, 0) for i in range(PREPRINTS)])

    _many(db, "AOINCAMPAIGN", ("ID", "CAMPAIGNNUMBER", "CAMPAIGNTYPEID", "CAMPAIGNCATID", "VIEWTYPE",
                               "QUANTITYREQUESTED", "STARTDATE", "ENDDATE", "NOTES", "INTERNALNOTESID", "ADORDERID"),
          [(500000 + i, "WL%d" % (500000 + i), 1, 1, 1, 1000 * (1 + i % 9), day + 1 + i % 10, day + 30, "Campaign", 0,
            100000 + i) for i in range(CAMPAIGNS)])
    _many(db, "AOINCAMPAIGNUNIT", ("ID", "CAMPAIGNID", "INTERNETUNITID", "CREATIVELOCATION", "CLICKTHRU"),
          [(510000 + i, 500000 + i, 1 + i % 2, "S:\\Web\\WL%d" % i, "http://example.invalid/%d" % i)
           for i in range(CAMPAIGNS)])
    _many(db, "AOINFLIGHT", ("CAMPAIGNID", "INTERNETUNITID", "SITEID", "SECTIONID", "PAGEID", "FLIGHTGROUPID"),
          [(500000 + i, 1 + i % 2, 1, 1, 1, 1) for i in range(CAMPAIGNS)])
    _many(db, "KV_INTERNETADINFO", ("ID", "CAMPAIGNID", "CAMPAIGNUNITID", "ASSIGNEDPRODUCTIONGROUPID", "STATUSID",
                                    "ASSIGNEDTO", "PRIORITY", "COMPLEXITYID"),
          [(520000 + i, 500000 + i, 510000 + i, 1, 1 + i % 4, 2, 0, 1) for i in range(CAMPAIGNS)])
