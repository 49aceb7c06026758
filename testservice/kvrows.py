"""The three typed search rows: their elements in wire order, the XML type of
each, and the select-list alias the service fills it from (the search
statements name their columns C1, C2 ... and Rank)."""

# (element, kind, alias); kind: s text, i xsd:int, l xsd:long, f xsd:float
DIGITAL_ROW = (
    ("ADNUMBER", "s", "C1"), ("PRODCOMMENTS", "s", "C2"), ("PRODSTATUSID", "i", "C3"),
    ("ASSIGNEDTO", "i", "C7"), ("PRODUCTID", "i", "C9"), ("RUNDATEFIRST", "s", "C10"),
    ("RUNDATELAST", "s", "C11"), ("STANDBYSTARTDATE", "s", "C101"), ("STANDBYENDDATE", "s", "C102"),
    ("STANDBYPRODDEADLINE", "s", "C103"), ("ADID", "i", "C12"), ("ADORDERID", "i", "C13"),
    ("VERSION", "i", "C14"), ("PRODDEADLINE", "s", "C15"), ("NUMCOLUMNS", "f", "C16"),
    ("PRODUCEDADDEPTH", "s", "C17"), ("COLORTYPEID", "i", "C18"), ("ACCOUNTNUMBER", "s", "C19"),
    ("NAME", "s", "C20"), ("ACCOUNTID", "i", "C21"), ("EDITIONID", "i", "C22"),
    ("ZONEID", "i", "C23"), ("ADORDERNUMBER", "s", "C24"), ("ORDERSTATUSID", "i", "C25"),
    ("PRODADWIDTH", "s", "C27"), ("FILECREATORID", "s", "C28"), ("PICKUPNUMBER", "s", "C30"),
    ("JOINTADNUMBER", "s", "C31"), ("PLACEMENTID", "i", "C32"), ("PRODMETHODID", "i", "C33"),
    ("SELLERID", "i", "C34"), ("USERID", "i", "C37"), ("JOINTADCOUNT", "i", "C40"),
    ("ASSIGNEDPRODUCTIONGROUP", "i", "C41"), ("AdWidth", "s", "C42"), ("AdDepth", "s", "C43"),
    ("ISPUBLISHABLE", "i", "C45"), ("QUOTEFLAG", "i", "C46"), ("DATEDIFFERENCE", "l", "C47"),
    ("COMPLEXITYID", "i", "C48"), ("ADTYPEID", "i", "C49"), ("HASHADCHANGES", "l", "C50"),
    ("PROOFDEADLINE", "s", "C51"), ("POSITIONID", "i", "C52"), ("DOUBLETRUCKFLAG", "i", "C53"),
    ("REPId", "i", "C55"), ("TIMESTAMPSTATUS", "s", "C62"), ("ISMANUSCRIPT", "i", "C56"),
    ("SORTTEXT", "s", "C57"), ("BLEEDFLAG", "i", "C58"), ("EXTERNALADNUMBER", "s", "C59"),
    ("ACCOUNTXREFNUMBER", "s", "C60"), ("HISTORYID", "i", "C61"), ("DELIVERYDATE", "s", "C64"),
    ("CREATEDATE", "s", "C78"), ("CUSTOMERNAME", "s", "C68"), ("REBILLSOURCEORDERID", "i", "C77"),
    ("PRIORITY", "i", "C76"), ("ISSTANDBY", "i", "C79"), ("RANK", "i", "Rank"),
)

PREPRINT_ROW = (
    ("PREPRINTNUMBER", "s", "C1"), ("DATEEXPECTED", "s", "C2"), ("PRINTERNOTES", "s", "C3"),
    ("PREPRINTTYPEID", "i", "C4"), ("SELLERID", "i", "C5"), ("ASSIGNEDTO", "i", "C8"),
    ("PRODUCTID", "i", "C11"), ("STARTDATE", "s", "C12"), ("ENDDATE", "s", "C13"),
    ("CREATEDATE", "s", "C48"), ("PREPRINTCOLORID", "i", "C14"), ("ACCOUNTNUMBER", "s", "C15"),
    ("NAME", "s", "C16"), ("EDITIONID", "i", "C17"), ("ZONEID", "i", "C18"),
    ("ADORDERNUMBER", "s", "C19"), ("ISPUBLISHABLE", "i", "C20"), ("QUOTEFLAG", "i", "C21"),
    ("ORDERSTATUSID", "i", "C22"), ("USERID", "i", "C23"), ("COMPLEXITYID", "i", "C24"),
    ("ASSIGNEDPRODUCTIONGROUP", "i", "C25"), ("PREPRINTID", "i", "C26"), ("DATEDIFFERENCE", "l", "C27"),
    ("SIDES", "i", "C28"), ("PRODSTATUSID", "i", "C29"), ("ADORDERID", "i", "C32"),
    ("HASHADCHANGES", "l", "C33"), ("ACCOUNTID", "i", "C34"), ("PAGECOUNT", "i", "C35"),
    ("REPId", "i", "C37"), ("TIMESTAMPSTATUS", "s", "C43"), ("ISMANUSCRIPT", "i", "C38"),
    ("FILECREATORID", "s", "C39"), ("NOTES", "s", "C40"), ("ACCOUNTXREFNUMBER", "s", "C41"),
    ("HISTORYID", "i", "C42"), ("CUSTOMERNAME", "s", "C44"), ("REBILLSOURCEORDERID", "i", "C47"),
    ("PRIORITY", "i", "C46"), ("OVERRIDEWIDTH", "f", "C49"), ("OVERRIDEDEPTH", "f", "C50"),
    ("BLEEDFLAG", "i", "C51"), ("PICKUPNUMBER", "s", "C52"), ("PRODMETHODID", "i", "C53"),
    ("RANK", "i", "Rank"),
)

INTERNET_ROW = (
    ("CAMPAIGNTYPEID", "i", "C1"), ("CAMPAIGNCATID", "i", "C2"), ("VIEWTYPE", "i", "C3"),
    ("QUANTITYREQUESTED", "i", "C4"), ("STARTDATE", "s", "C5"), ("ENDDATE", "s", "C6"),
    ("CREATEDATE", "s", "C34"), ("CAMPAIGNNUMBER", "s", "C7"), ("NOTES", "s", "C8"),
    ("INTERNALNOTESID", "i", "C9"), ("CAMPAIGNUNITID", "i", "C10"), ("CREATIVELOCATION", "s", "C11"),
    ("CLICKTHRU", "s", "C12"), ("EXTRAHTML", "s", "C13"), ("ALTTEXT", "s", "C14"),
    ("SITEID", "i", "C15"), ("SECTIONID", "i", "C16"), ("PAGEID", "i", "C17"),
    ("ADORDERNUMBER", "s", "C18"), ("ORDERSTATUSID", "i", "C19"), ("SELLERID", "i", "C20"),
    ("ISPUBLISHABLE", "i", "C21"), ("QUOTEFLAG", "i", "C22"), ("REPId", "i", "C23"),
    ("ACCOUNTNUMBER", "s", "C24"), ("CUSTOMERNAME", "s", "C25"), ("ACCOUNTID", "i", "C26"),
    ("ASSIGNEDPRODUCTIONGROUPID", "i", "C27"), ("STATUSID", "i", "C28"), ("ASSIGNEDTO", "i", "C29"),
    ("ACCOUNTXREFNUMBER", "s", "C30"), ("INTERNETUNITID", "i", "C31"), ("CAMPAIGNID", "i", "C32"),
    ("PRIORITY", "i", "C33"), ("RANK", "i", "Rank"), ("INTERNETINFOID", "i", "C35"),
    ("FILECREATORID", "s", "C36"), ("PRODMETHODID", "i", "C37"), ("COMPLEXITYID", "i", "C38"),
    ("CONTENTTYPEID", "i", "C39"), ("LOCKEDBYUSERID", "i", "C40"),
)

# operation -> (row element, row layout)
TYPED_SELECTS = {
    "WS_ExecuteDigitalSelect": ("Digital_Table", DIGITAL_ROW),
    "WS_ExecutePrePrintSelect": ("PrePrint_Table", PREPRINT_ROW),
    "WS_ExecuteInternetSelect": ("Internet_Table", INTERNET_ROW),
}


class RowValueError(Exception):
    pass


def _number(text, kind, element):
    try:
        value = float(text)
    except ValueError:
        raise RowValueError("column for %s holds '%s', not a number" % (element, text))
    if kind == "f":
        return repr(value) if not value.is_integer() else str(int(value))
    return str(int(value))


def typed_rows(layout, names, rows):
    """Maps each result row onto the row layout: a list of (element, text)
    lists. Columns are found by alias (any case: the client lower-cases some
    statements), else by the element's own name. Every element is sent:
    NULL numbers as 0, NULL texts empty."""
    index_of = {}
    for position, name in enumerate(names):
        index_of.setdefault(name.upper(), position)
    columns = []
    for element, kind, alias in layout:
        position = index_of.get(alias.upper(), index_of.get(element.upper()))
        columns.append((element, kind, position))
    out = []
    for row in rows:
        fields = []
        for element, kind, position in columns:
            value = row[position] if position is not None else None
            if kind == "s":
                fields.append((element, "" if value is None else value))
            else:
                fields.append((element, "0" if value in (None, "") else _number(value, kind, element)))
        out.append(fields)
    return out
