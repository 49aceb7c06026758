"""SQL side of the local ad-production service.

The client sends Oracle or SQL Server text; this module refuses what the
dialect's database refuses (the other dialect's functions and syntax, and what
SQLite alone takes), rewrites the few constructs SQLite lacks, registers the
dialect functions, runs the statement and shapes the rows the way the real
databases name and format them. Triggers give the columns their database's
types: a date column takes a date, and Oracle holds no empty text.

Dates are stored as Julian day numbers (REAL), so that Oracle's
"date - SYSDATE" arithmetic, comparisons and ordering work unchanged.
"""

import contextlib
import datetime
import decimal
import functools
import hashlib
import json
import math
import os
import re
import sqlite3
import sys
import threading
import time

import kvgrammar
import kvheld
import kvnames
import kvtypes

JULIAN_UNIX_EPOCH = 2440587.5
# SQL Server turns the integer 0 into 1900-01-01 wherever a date is expected.
JULIAN_1900 = 2415020.5
JULIAN_2100 = 2488069.5


class SqlError(Exception):
    """A statement the service cannot run; the message names what failed."""


# What a function of the service refused while SQLite ran a statement: SQLite
# itself reports only that a function failed, and the client must read why.
_RAISED = threading.local()


def _refuse_running(message):
    _RAISED.message = message
    raise SqlError(message)


def _not_held(what):
    """Refuses a form the service has no rule for, in the one wording of it
    (never words of its own that the client might take for the database's)."""
    _refuse_running(kvheld.NOT_HELD + what)


# ---------------------------------------------------------------- dates

def julian_from_datetime(value):
    delta = value - datetime.datetime(1970, 1, 1)
    return JULIAN_UNIX_EPOCH + delta.total_seconds() / 86400.0


def datetime_from_julian(value):
    seconds = round((float(value) - JULIAN_UNIX_EPOCH) * 86400.0)
    return datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=seconds)


_DATE_PATTERNS = (
    "%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M:%S.%f", "%Y%m%d", "%Y%m%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d",
    "%m-%d-%Y %H:%M:%S", "%m-%d-%Y", "%m/%d/%Y %H:%M:%S", "%m/%d/%Y",
    "%Y/%m/%d %H:%M:%S", "%Y/%m/%d",
)


def parse_date_text(text):
    text = text.strip()
    for pattern in _DATE_PATTERNS:
        try:
            return datetime.datetime.strptime(text, pattern)
        except ValueError:
            continue
    return None


def to_julian(value):
    """A stored or computed date (Julian number, date text, or SQL Server's
    small integers counted from 1900) as a Julian number; None when it is none."""
    if value is None:
        return None
    if isinstance(value, (int, float)):
        if abs(value) < 1000000:
            return JULIAN_1900 + value
        return float(value)
    if isinstance(value, str):
        parsed = parse_date_text(value)
        if parsed is None:
            _not_held("a text read as a date ('%s')" % value)
        return julian_from_datetime(parsed)
    return None


# The database's clock: the machine's moment moved by an offset in seconds,
# read as a wall time in the service's zone (TZ), so that it passes through
# that zone's summer-time changes as a database server's clock does. Set at
# start-up (--clock) and by the test hooks; a reset goes back to start-up.
_clock_lock = threading.Lock()
_clock_offset = 0.0
_startup = {"offset": 0.0, "zone": os.environ.get("TZ")}


def _wall_moment(text):
    """The machine's moment of wall time `text` ("yyyy-mm-dd hh:mm:ss") in
    the zone in force; a time the zone skips is read as the moment after it."""
    wall = datetime.datetime.strptime(text, "%Y-%m-%d %H:%M:%S")
    return time.mktime(wall.timetuple())


def _use_zone(zone):
    if zone:
        os.environ["TZ"] = zone
    else:
        os.environ.pop("TZ", None)
    time.tzset()


def set_clock(wall_text, zone=None, startup=False):
    """From now on the database's clock reads `wall_text` and runs on from
    there, in `zone` (None: the zone in force)."""
    global _clock_offset
    with _clock_lock:
        if zone is not None:
            _use_zone(zone)
        _clock_offset = _wall_moment(wall_text) - time.time()
        if startup:
            _startup["offset"] = _clock_offset
            _startup["zone"] = os.environ.get("TZ")


def advance_clock(seconds):
    global _clock_offset
    with _clock_lock:
        _clock_offset += seconds


def reset_clock():
    global _clock_offset
    with _clock_lock:
        if os.environ.get("TZ") != _startup["zone"]:
            _use_zone(_startup["zone"])
        _clock_offset = _startup["offset"]


def now_julian():
    with _clock_lock:
        moment = time.time() + _clock_offset
    return julian_from_datetime(datetime.datetime.fromtimestamp(moment).replace(microsecond=0))


_ORACLE_FORMAT = re.compile(r'yyyy|yy|mm|dd|hh24|hh12|hh|mi|ss|month|mon|day|am|pm|"[^"]*"|[a-z0-9]+|.', re.I | re.S)


def _oracle_name(name, written, width):
    """A month's or day's name in the case its format element is written in
    (MON, Mon, mon), a full name filled out with blanks to the longest's width."""
    if written.isupper():
        name = name.upper()
    elif written.islower():
        name = name.lower()
    return name.ljust(width)


def oracle_format(moment, fmt):
    out = []
    for token in _ORACLE_FORMAT.findall(fmt):
        low = token.lower()
        if low == "yyyy":
            out.append("%04d" % moment.year)
        elif low == "yy":
            out.append("%02d" % (moment.year % 100))
        elif low == "mm":
            out.append("%02d" % moment.month)
        elif low == "dd":
            out.append("%02d" % moment.day)
        elif low == "hh24":
            out.append("%02d" % moment.hour)
        elif low in ("hh", "hh12"):
            out.append("%02d" % ((moment.hour + 11) % 12 + 1))
        elif low == "mi":
            out.append("%02d" % moment.minute)
        elif low == "ss":
            out.append("%02d" % moment.second)
        elif low == "mon":
            out.append(_oracle_name(moment.strftime("%b"), token, 0))
        elif low == "month":
            out.append(_oracle_name(moment.strftime("%B"), token, 9))
        elif low == "day":
            out.append(_oracle_name(moment.strftime("%A"), token, 9))
        elif low in ("am", "pm"):
            out.append("AM" if moment.hour < 12 else "PM")
        elif token.startswith('"'):
            out.append(token[1:-1])
        elif token.isalnum():
            _refuse_running(kvheld.NOT_HELD + "the date format element %s" % token)
        else:
            out.append(token)
    return "".join(out)


def oracle_parse(text, fmt):
    pattern = []
    for token in _ORACLE_FORMAT.findall(fmt):
        low = token.lower()
        pattern.append({"yyyy": "%Y", "yy": "%y", "mm": "%m", "dd": "%d", "hh24": "%H",
                        "hh": "%I", "hh12": "%I", "mi": "%M", "ss": "%S", "mon": "%b",
                        "am": "%p", "pm": "%p"}.get(low, token.replace("%", "%%")))
        if token.isalnum() and low not in ("yyyy", "yy", "mm", "dd", "hh24", "hh", "hh12", "mi", "ss", "mon", "am",
                                           "pm"):
            _refuse_running(kvheld.NOT_HELD + "the date format element %s" % token)
    try:
        return datetime.datetime.strptime(text.strip(), "".join(pattern))
    except ValueError as error:
        if "out of range" in str(error):
            _refuse_running("ORA-01839: date not valid for month specified")
        _refuse_element_out_of_range(text, fmt)
        _refuse_running("ORA-01861: literal does not match format string ('%s' read as '%s')" % (text, fmt))


# Each numeric element of an Oracle date format: its range and Oracle's words for a value outside it.
_ORACLE_ELEMENT_RANGES = {
    "mm": (1, 12, "ORA-01843: not a valid month"),
    "dd": (1, 31, "ORA-01847: day of month must be between 1 and last day of month"),
    "hh24": (0, 23, "ORA-01850: hour must be between 0 and 23"),
    "hh": (1, 12, "ORA-01849: hour must be between 1 and 12"),
    "hh12": (1, 12, "ORA-01849: hour must be between 1 and 12"),
    "mi": (0, 59, "ORA-01851: minutes must be between 0 and 59"),
    "ss": (0, 59, "ORA-01852: seconds must be between 0 and 59"),
}


def _refuse_element_out_of_range(text, fmt):
    """A text laid out as its format says whose element is out of its range
    is refused by that element, as Oracle refuses it."""
    pattern = []
    elements = []
    for token in _ORACLE_FORMAT.findall(fmt):
        low = token.lower()
        if low in _ORACLE_ELEMENT_RANGES or low in ("yyyy", "yy"):
            pattern.append(r"(\d+)")
            elements.append(low)
        elif token.isalnum():
            pattern.append(r"[A-Za-z]+")
        else:
            pattern.append(re.escape(token))
    match = re.fullmatch("".join(pattern), text.strip())
    if match is None:
        return
    for low, value in zip(elements, match.groups()):
        if low in _ORACLE_ELEMENT_RANGES:
            least, most, words = _ORACLE_ELEMENT_RANGES[low]
            if not least <= int(value) <= most:
                _refuse_running(words)


# SQL Server CONVERT styles the client uses (and a few neighbours).
_SQLSERVER_STYLES = {
    1: "%m/%d/%y", 101: "%m/%d/%Y", 102: "%Y.%m.%d", 103: "%d/%m/%Y", 110: "%m-%d-%Y",
    111: "%Y/%m/%d", 112: "%Y%m%d", 108: "%H:%M:%S", 120: "%Y-%m-%d %H:%M:%S",
    121: "%Y-%m-%d %H:%M:%S.000", 23: "%Y-%m-%d", 126: "%Y-%m-%dT%H:%M:%S",
}


def format_date_value(julian):
    return datetime_from_julian(julian).strftime("%Y-%m-%d %H:%M:%S")


# ---------------------------------------------------------------- functions

def _fn_to_char(value, fmt=None):
    if value is None:
        return None
    if fmt is None and isinstance(value, float) and JULIAN_1900 <= value < JULIAN_2100:
        # A date (dates are Julian days here) in the default format DD-MON-RR.
        return oracle_format(datetime_from_julian(value), "DD-MON-YY")
    if fmt is not None and (re.search(r"yy|mm|dd|hh|mi|ss", fmt, re.I) or (
            isinstance(value, float) and JULIAN_1900 <= value < JULIAN_2100)):
        return oracle_format(datetime_from_julian(to_julian(value)), fmt)
    if isinstance(value, (int, float)):
        return oracle_number_text(value)
    return str(value)


def _fn_to_date(value, fmt=None):
    if value is None:
        return None
    if isinstance(value, (int, float)):
        return float(value)
    if fmt is None:
        return to_julian(value)
    return julian_from_datetime(oracle_parse(value, fmt))


def _fn_trunc(value, fmt=None):
    if value is None:
        return None
    if isinstance(value, str):
        value = to_julian(value)
        return math.floor(value + 0.5) - 0.5
    if fmt is not None or (isinstance(value, float) and 1.0e6 < value < 1.0e7):
        return math.floor(value + 0.5) - 0.5
    return int(value)


def _fn_decode(*args):
    if len(args) < 3:
        _refuse_running("ORA-00938: not enough arguments for function (DECODE)")
    subject = args[0]
    pairs = args[1:]
    first = pairs[0]

    def as_first(value):
        # Oracle reads the subject and each search as the type of the first search.
        if value is None or first is None or isinstance(first, bytes):
            return value
        if isinstance(first, str):
            return _oracle_text_of(value)
        if isinstance(value, (str, bytes)):
            text = _text(value)
            if not kvtypes.NUMBER.match(text):
                _refuse_running("ORA-01722: invalid number ('%s' read as a number)" % text)
            return float(text)
        return value

    subject = as_first(subject)
    for index in range(0, len(pairs) - 1, 2):
        search = as_first(pairs[index])
        if search == subject or (search is None and subject is None):
            return pairs[index + 1]
    return pairs[-1] if len(pairs) % 2 == 1 else None


def _fn_instr(text, part):
    if text is None or part is None:
        return None
    return str(text).find(str(part)) + 1


def _fn_convert(type_name, value, style=None):
    if value is None:
        return None
    kind = type_name.lower()
    if kind.startswith(("varchar", "nvarchar", "char", "nchar")):
        size = re.search(r"\((\d+)\)", kind)
        if isinstance(value, float) and value > 1.0e6 and style is not None and int(style) not in (0, 100):
            moment = datetime_from_julian(value)
            text = moment.strftime(_SQLSERVER_STYLES.get(int(style), "%Y-%m-%d %H:%M:%S"))
        elif isinstance(value, float) and JULIAN_1900 <= value < JULIAN_2100:
            # A date without a style (or style 0): "mon dd yyyy hh:miAM", day and hour padded with blanks.
            moment = datetime_from_julian(value)
            text = "%s %2d %d %2d:%02d%s" % (moment.strftime("%b"), moment.day, moment.year,
                                            (moment.hour + 11) % 12 + 1, moment.minute,
                                            "AM" if moment.hour < 12 else "PM")
        elif isinstance(value, (int, float)):
            text = format_number(value)
        else:
            text = str(value)
        text = text[: int(size.group(1))] if size else text[:30]
        # char and nchar are filled out with blanks to their length.
        return text.ljust(int(size.group(1)) if size else 30) if kind.startswith(("char", "nchar")) else text
    if kind in ("datetime", "date", "smalldatetime"):
        if isinstance(value, str) and style is not None and int(style) in _SQLSERVER_STYLES:
            try:
                moment = datetime.datetime.strptime(value.strip(), _SQLSERVER_STYLES[int(style)])
                return julian_from_datetime(moment)
            except ValueError:
                pass
        if isinstance(value, str) and not value.strip():
            return JULIAN_1900  # SQL Server reads an empty or blank text as 1 January 1900
        try:
            julian = to_julian(value)
        except SqlError:
            if isinstance(value, str) and re.search(r"(?i)(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec|[ap]m\b)",
                                                    value):
                # A month's name or a time of day: SQL Server reads forms of them the service does not.
                _not_held("a text of this form read as a date ('%s')" % value)
            _refuse_running("Conversion failed when converting date and/or time from character string.")
        if julian is not None and not JULIAN_1900 <= julian < JULIAN_2100:
            # Before datetime's first year SQL Server refuses it; the service holds 1900 to 2099 alone.
            if kind == "datetime" and isinstance(value, str) and datetime_from_julian(julian).year < 1753:
                _refuse_running("The conversion of a varchar data type to a datetime data type resulted in an "
                                "out-of-range value.")
            _not_held("a %s before 1900 or after 2099" % kind)
        return math.floor(julian + 0.5) - 0.5 if kind == "date" else julian
    if _NUMERIC_TYPE.match(kind):
        return _fn_cast_number("sqlserver")(value, type_name)
    _not_held("CONVERT to %s" % type_name)


_DATE_PARTS = {
    "year": "yy", "yy": "yy", "yyyy": "yy", "month": "mm", "mm": "mm", "m": "mm",
    "day": "dd", "dd": "dd", "d": "dd", "hour": "hh", "hh": "hh", "minute": "mi",
    "mi": "mi", "n": "mi", "second": "ss", "ss": "ss", "s": "ss",
}


def _fn_datediff(part, start, end):
    if start is None or end is None:
        return None
    unit = _DATE_PARTS.get(part.lower())
    first = datetime_from_julian(_sqlserver_julian(start))
    last = datetime_from_julian(_sqlserver_julian(end))
    if unit == "yy":
        return last.year - first.year
    if unit == "mm":
        return (last.year - first.year) * 12 + last.month - first.month
    if unit == "dd":
        return (last.date() - first.date()).days
    # SQL Server counts boundaries crossed, so cut both to the unit first.
    cut = {"hh": 3600, "mi": 60, "ss": 1}.get(unit)
    if cut is None:
        _not_held("DATEDIFF by the part %s" % part)
    epoch = datetime.datetime(1900, 1, 1)
    return int((last - epoch).total_seconds() // cut - (first - epoch).total_seconds() // cut)


def _fn_dateadd(part, amount, value):
    if amount is None or value is None:
        return None
    unit = _DATE_PARTS.get(part.lower())
    julian = _sqlserver_julian(value)
    if isinstance(amount, str):
        if not kvtypes.WHOLE.match(amount):
            _refuse_running("Conversion failed when converting the varchar value '%s' to data type int." % amount)
    amount = int(float(amount))  # a fraction is cut off, not rounded
    factor = {"dd": 1.0, "hh": 1 / 24.0, "mi": 1 / 1440.0, "ss": 1 / 86400.0}.get(unit)
    if factor is not None:
        return julian + float(amount) * factor
    moment = datetime_from_julian(julian)
    months = int(amount) * (12 if unit == "yy" else 1)
    if unit not in ("yy", "mm"):
        _not_held("DATEADD by the part %s" % part)
    month = moment.month - 1 + months
    year = moment.year + month // 12
    month = month % 12 + 1
    day = min(moment.day, [31, 29 if year % 4 == 0 and (year % 100 or year % 400 == 0) else 28,
                           31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1])
    return julian_from_datetime(moment.replace(year=year, month=month, day=day))


def _fn_nvl(value, fallback):
    return fallback if value is None else value


def _case_fold(value, upper):
    """LOWER/UPPER over client texts, which are stored one character per UTF-8
    byte: the letters are folded as the real databases fold them."""
    if not isinstance(value, str):
        return value
    try:
        text = value.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return "".join((c.upper() if upper else c.lower()) if c < "\x80" else c for c in value)
    text = text.upper() if upper else text.lower()
    return text.encode("utf-8").decode("latin-1")


def _fn_oracle_replace(text, search=None, replacement=None):
    """Oracle's REPLACE: no search text leaves the text as it is, and no
    replacement removes what is found ('' is NULL there, so both happen)."""
    if text is None:
        return None
    if search is None or search == "":
        return text
    return _oracle_text_of(text).replace(_oracle_text_of(search),
                                         "" if replacement is None else _oracle_text_of(replacement))


def _fn_xor(left, right):
    if left is None or right is None:
        return None
    return int(left) ^ int(right)


# ---------------------------------------------------------------- Oracle's own functions

def _text(value):
    return format_number(value) if isinstance(value, (int, float)) else str(value)


def oracle_number_text(value):
    """A number as Oracle writes it as a text where no format is given
    (TO_CHAR(n), and every implicit conversion: a text column written, ||,
    a text function's argument): its significant digits only, no zero
    before the point (.5, -.25), no exponent below 1E+40. A computed value
    here is a double: its 15 significant digits are the decimal one's."""
    if isinstance(value, bool):
        value = int(value)
    if isinstance(value, int):
        return str(value)
    number = decimal.Decimal(format(value, ".15g"))
    if number == 0:
        return "0"
    if abs(number) >= decimal.Decimal("1E+40"):
        _refuse_running(kvheld.NOT_HELD + "a number of 40 digits or more written as a text")
    written = format(number.normalize(), "f")
    if "." in written:
        written = written.rstrip("0").rstrip(".")
    return re.sub(r"^(-?)0\.", r"\1.", written)


def oracle_answer_number(value):
    """A computed Oracle number as the answer shows it. Oracle's numbers are
    decimals, the service's doubles: a double that is a short decimal (0.1 +
    0.2) is shown as that decimal, not with the double's error in its 17th
    digit; any other with all the digits it holds."""
    short = format(value, ".15g")
    if len(re.sub(r"e.*$|[^0-9]", "", short).strip("0")) >= 15 or \
            abs(float(short) - value) > 2 * math.ulp(value):
        short = repr(value)
        if abs(value) >= 1e15 and len(re.sub(r"e.*$|[^0-9]", "", short).strip("0")) > 15:
            # Its digits past the 15th are a double's, not the decimal's: no answer would be Oracle's.
            _not_held("a number of more than 15 significant digits (%s)" % short)
    # Written out in full, as Oracle's numbers are shown, never with an exponent.
    written = format(decimal.Decimal(short), "f")
    return written.rstrip("0").rstrip(".") if "." in written else written


def _oracle_text_of(value):
    """A value of any type as an Oracle text function reads it."""
    if isinstance(value, (int, float)) and not (isinstance(value, float) and JULIAN_1900 <= value < JULIAN_2100):
        return oracle_number_text(value)
    if isinstance(value, float):
        return _fn_to_char(value)  # a date, in the default format
    return str(value)


def _oracle_text(text):
    """What Oracle answers for a computed text: an empty one is NULL."""
    return None if text == "" else text


def _days_in_month(year, month):
    return [31, 29 if year % 4 == 0 and (year % 100 or year % 400 == 0) else 28,
            31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1]


def _fn_add_months(value, months):
    """ADD_MONTHS: the same day so many months on; the last day of a month
    stays the last day, and a day the other month lacks becomes its last."""
    if value is None or months is None:
        return None
    moment = datetime_from_julian(to_julian(value))
    month = moment.month - 1 + int(months)
    year = moment.year + month // 12
    month = month % 12 + 1
    last = _days_in_month(year, month)
    day = last if moment.day == _days_in_month(moment.year, moment.month) else min(moment.day, last)
    return julian_from_datetime(moment.replace(year=year, month=month, day=day))


def _fn_pad(left):
    def pad(value, length, fill=" "):
        if value is None or length is None or fill is None or fill == "":
            return None
        text = _oracle_text_of(value)
        length = int(length)
        if length < 1:
            return None
        if len(text) >= length:
            return _oracle_text(text[:length])
        filler = (fill * length)[:length - len(text)]
        return filler + text if left else text + filler
    return pad


def _fn_oracle_concat(left, right):
    """CONCAT takes NULL as an empty text, as || does."""
    return _oracle_text(("" if left is None else _oracle_text_of(left)) +
                        ("" if right is None else _oracle_text_of(right)))


def _fn_oracle_instr(text, part, position=1, occurrence=1):
    """INSTR: the place of the occurrence-th `part` searched from `position`,
    backwards from the end when it is negative; 0 when there is none."""
    if text is None or part is None or position is None or occurrence is None:
        return None
    text, part, position, occurrence = _oracle_text_of(text), _oracle_text_of(part), int(position), int(occurrence)
    if occurrence < 1:
        _refuse_running("ORA-01428: argument '%d' is out of range" % occurrence)
    if position == 0:
        return 0
    found = -1
    if position > 0:
        start = position - 1
        for _ in range(occurrence):
            found = text.find(part, start)
            if found < 0:
                return 0
            start = found + 1
        return found + 1
    last = len(text) + position  # the last place a match may begin
    for _ in range(occurrence):
        if last < 0:
            return 0
        found = text.rfind(part, 0, last + len(part))
        if found < 0:
            return 0
        last = found - 1
    return found + 1


def _fn_oracle_substr(text, position, length=None):
    """SUBSTR: position 0 is 1, a negative one counts from the end; a length
    below 1 gives NULL, as does an empty result."""
    if text is None or position is None:
        return None
    text = _oracle_text_of(text)
    position = int(float(position))
    if position < 0:
        start = len(text) + position
        if start < 0:
            return None
    else:
        start = max(position, 1) - 1
    if length is None:
        return _oracle_text(text[start:])
    length = int(float(length))
    if length < 1:
        return None
    return _oracle_text(text[start:start + length])


def _fn_oracle_trim(which):
    def trim(text, chars=" "):
        if text is None or chars is None:
            return None
        text = _oracle_text_of(text)
        if which == "both":
            return _oracle_text(text.strip(chars))
        return _oracle_text(text.lstrip(chars) if which == "left" else text.rstrip(chars))
    return trim


def _fn_bitand(left, right):
    if left is None or right is None:
        return None
    return int(left) & int(right)


def _fn_nvl2(value, when_set, when_null):
    return when_null if value is None else when_set


# ---------------------------------------------------------------- SQL Server's own functions

def _fn_charindex(part, text, start=1):
    """CHARINDEX, under the default collation: case minds nothing."""
    if part is None or text is None or start is None:
        return None
    if _text(part) == "":
        return 0  # an empty text is found nowhere
    return _case_fold(_text(text), False).find(_case_fold(_text(part), False), max(int(start), 1) - 1) + 1


def _fn_stuff(text, start, length, insert):
    if text is None or start is None or length is None:
        return None
    text, start, length = _text(text), int(start), int(length)
    if start < 1 or start > len(text) or length < 0:
        return None
    return text[:start - 1] + ("" if insert is None else _text(insert)) + text[start - 1 + length:]


_ISNUMERIC = re.compile(r"^\s*[-+]?\s*\$?\s*[-+]?(\d[\d,]*\.?\d*|\.\d+|\.?)([eEdD][-+]?\d+)?\s*$")


def _fn_isnumeric(value):
    """ISNUMERIC: 1 for what converts to one of the numeric types (money's
    currency sign and thousands commas too, and a lone sign or point)."""
    if value is None:
        return 0
    if isinstance(value, (int, float)):
        return 1
    text = str(value)
    return 1 if text.strip() and _ISNUMERIC.match(text) else 0


def _fn_left(text, count):
    if text is None or count is None:
        return None
    if int(count) < 0:
        _refuse_running("Invalid length parameter passed to the left function.")
    return _text(text)[:int(count)]


def _fn_right(text, count):
    if text is None or count is None:
        return None
    if int(count) < 0:
        _refuse_running("Invalid length parameter passed to the right function.")
    text = _text(text)
    return text[max(len(text) - int(count), 0):] if int(count) else ""


def _fn_substring(text, start, length):
    """SUBSTRING: the characters from `start` to `start` + `length` - 1 that
    the text has (a start before the first counts the places before it)."""
    if text is None or start is None or length is None:
        return None
    start, length = int(start), int(length)
    if length < 0:
        _refuse_running("Invalid length parameter passed to the substring function.")
    return _text(text)[max(start, 1) - 1:max(start + length - 1, 0)]


def _sqlserver_julian(value):
    """A value of SQL Server's date functions as a date: a text that is none fails as SQL Server fails."""
    try:
        return to_julian(value)
    except SqlError:
        _refuse_running("Conversion failed when converting date and/or time from character string.")


def _date_of(value):
    return None if value is None else datetime_from_julian(_sqlserver_julian(value))


def _fn_datepart(part, value):
    moment = _date_of(value)
    if moment is None:
        return None
    unit = part.lower()
    if unit in ("year", "yy", "yyyy"):
        return moment.year
    if unit in ("quarter", "qq", "q"):
        return (moment.month - 1) // 3 + 1
    if unit in ("month", "mm", "m"):
        return moment.month
    if unit in ("dayofyear", "dy", "y"):
        return moment.timetuple().tm_yday
    if unit in ("day", "dd", "d"):
        return moment.day
    if unit in ("weekday", "dw", "w"):
        return (moment.isoweekday() % 7) + 1  # us_english: the week begins on Sunday
    if unit in ("hour", "hh"):
        return moment.hour
    if unit in ("minute", "mi", "n"):
        return moment.minute
    if unit in ("second", "ss", "s"):
        return moment.second
    if unit in ("week", "wk", "ww"):
        # us_english: week 1 holds 1 January, and each week begins on a Sunday.
        first = moment.replace(month=1, day=1).isoweekday() % 7
        return (moment.timetuple().tm_yday - 1 + first) // 7 + 1
    if unit in ("millisecond", "ms", "microsecond", "mcs", "nanosecond", "ns", "tzoffset", "tz", "iso_week",
                "isowk", "isoww"):
        _not_held("DATEPART by the part %s" % part)
    _refuse_running("'%s' is not a recognized datepart option." % part)


_MONTH_NAMES = ("January", "February", "March", "April", "May", "June", "July", "August", "September",
                "October", "November", "December")
_DAY_NAMES = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")


def _fn_datename(part, value):
    """DATENAME in us_english: months and week days by name, the rest as numbers."""
    moment = _date_of(value)
    if moment is None:
        return None
    unit = part.lower()
    if unit in ("month", "mm", "m"):
        return _MONTH_NAMES[moment.month - 1]
    if unit in ("weekday", "dw", "w"):
        return _DAY_NAMES[moment.weekday()]
    return str(_fn_datepart(part, value))


@functools.lru_cache(maxsize=1024)
def _sqlserver_like_pattern(pattern, escape):
    """A LIKE pattern as SQL Server reads it: % and _, [set], [a-z] and [^set]
    classes, and the ESCAPE character; None for a class never closed (which
    matches nothing)."""
    out = []
    index = 0
    while index < len(pattern):
        char = pattern[index]
        if escape is not None and char == escape and index + 1 < len(pattern):
            out.append(re.escape(pattern[index + 1]))
            index += 2
            continue
        if char == "%":
            out.append(".*")
        elif char == "_":
            out.append(".")
        elif char == "[":
            close = pattern.find("]", index + 2 if pattern[index + 1:index + 2] in ("^", "]") else index + 1)
            if close < 0:
                return None
            body = pattern[index + 1:close]
            negate = body.startswith("^")
            if negate:
                body = body[1:]
            parts = []
            position = 0
            while position < len(body):
                if position + 2 < len(body) and body[position + 1] == "-":
                    parts.append(re.escape(body[position]) + "-" + re.escape(body[position + 2]))
                    position += 3
                else:
                    parts.append(re.escape(body[position]))
                    position += 1
            out.append("[%s%s]" % ("^" if negate else "", "".join(parts)))
            index = close + 1
            continue
        else:
            out.append(re.escape(char))
        index += 1
    return re.compile("".join(out), re.S)


def _fn_sqlserver_like(pattern, value, escape=None):
    """LIKE under SQL Server's default collation: case minds nothing."""
    if pattern is None or value is None:
        return None
    compiled = _sqlserver_like_pattern(_case_fold(_text(pattern), False),
                                       None if escape is None else _case_fold(escape, False))
    if compiled is None:
        return 0
    # Trailing blanks of the text matched are not compared (those of the pattern are).
    value = _case_fold(_text(value), False)
    stripped = value.rstrip(" ")
    return 1 if any(compiled.fullmatch(value[:end]) for end in range(len(value), len(stripped) - 1, -1)) else 0


def _fn_oracle_like(pattern, value, escape):
    """LIKE ... ESCAPE as Oracle reads it: the escape is one character, and
    only %, _ or the escape itself may follow it (SQLite takes any)."""
    if pattern is None or value is None or escape is None:
        return None
    escape = _text(escape)
    if len(escape) != 1:
        _refuse_running("ORA-01425: escape character must be character string of length 1")
    out = []
    pattern = _text(pattern)
    index = 0
    while index < len(pattern):
        char = pattern[index]
        if char == escape:
            if pattern[index + 1:index + 2] not in ("%", "_", escape):
                _refuse_running("ORA-01424: missing or illegal character following the escape character")
            out.append(re.escape(pattern[index + 1]))
            index += 2
            continue
        out.append(".*" if char == "%" else "." if char == "_" else re.escape(char))
        index += 1
    return 1 if re.fullmatch("".join(out), _text(value), re.S) else 0


def _fn_sqlserver_replace(text, search, replacement):
    """REPLACE under the server's collation: the text searched for is found
    whatever its case."""
    if text is None or search is None or replacement is None:
        return None
    text, search = _text(text), _text(search)
    if search == "":
        return text
    return re.sub(re.escape(search), lambda _: _text(replacement), text, flags=re.I)


def _collate_sqlserver(left, right):
    """SQL Server's default collation: case minds nothing, and trailing
    blanks are not compared."""
    left = _case_fold(left.rstrip(" "), False)
    right = _case_fold(right.rstrip(" "), False)
    return (left > right) - (left < right)


def _collate_blank_padded(left, right):
    """Oracle's comparison of two texts of fixed length (two literals): the
    shorter is padded with blanks first, so trailing blanks are not told."""
    width = max(len(left), len(right))
    left, right = left.ljust(width), right.ljust(width)
    return (left > right) - (left < right)


def _char_only(tokens, start, end):
    """Whether tokens[start:end] is text literals alone (joined by || and
    parenthesised): what Oracle types CHAR, never VARCHAR2."""
    found = False
    for token in tokens[start:end]:
        if token.kind == "string":
            found = True
        elif not (token.kind in ("ws", "comment") or token.text in ("(", ")", "||")):
            return False
    return found


def _pad_char_comparisons(tokens):
    """Oracle compares two CHAR values blank-padded ('a ' = 'a'), and any
    VARCHAR2 (every column here, and what is made of one) without padding,
    as SQLite does: a comparison, IN list or BETWEEN of literals alone gets
    the padded collation on its left side."""
    marks = []
    for index, token in enumerate(tokens):
        if token.kind == "op" and token.text in ("=", "<>", "!=", "^=", "<", ">", "<=", ">="):
            left = kvheld._comparison_side(tokens, index, -1)
            right = kvheld._comparison_side(tokens, index, 1)
            if left and right and _char_only(tokens, *left) and _char_only(tokens, *right):
                marks.append(left)
        elif token.is_word("IN", "BETWEEN"):
            before = _significant(tokens, index, -1)
            anchor = before if before >= 0 and tokens[before].is_word("NOT") else index
            left = kvheld._comparison_side(tokens, anchor, -1)
            if not left or not _char_only(tokens, *left):
                continue
            opening = _significant(tokens, index, 1)
            if token.is_word("IN"):
                if not (opening < len(tokens) and tokens[opening].text == "("):
                    continue
                closing = _matching_paren(tokens, opening)
                items = kvheld._arguments(tokens, opening, closing)
            else:
                low = kvheld._comparison_side(tokens, index, 1)
                joint = _significant(tokens, low[1] - 1, 1) if low else len(tokens)
                high = kvheld._comparison_side(tokens, joint, 1) if joint < len(tokens) else None
                items = [low, high] if low and high and tokens[joint].is_word("AND") else []
            kinds = [_char_only(tokens, *item) for item in items if "".join(
                token.text for token in tokens[item[0]:item[1]]).strip().upper() != "NULL"]
            if kinds and all(kinds):
                marks.append(left)
            elif any(kinds):
                raise SqlError(kvheld.NOT_HELD + "a text literal compared with both literals and other texts "
                               "(blank-padded and not)")
    for start, end in sorted(marks, reverse=True):
        tokens[end:end] = [Token("op", ")"), Token("ws", " "), Token("word", "COLLATE"), Token("ws", " "),
                           Token("word", "KV_PADDED"), Token("ws", " ")]
        tokens[start:start] = [Token("op", "(")]
    return tokens


class _SqlServerAverage:
    """AVG keeps the type of what it averages: of integers, an integer
    (truncated toward zero)."""

    def __init__(self):
        self.total = 0
        self.count = 0
        self.whole = True

    def step(self, value):
        if value is None:
            return
        if isinstance(value, str):
            try:
                value = float(value) if re.search(r"[.eE]", value) else int(value)
            except ValueError:
                _refuse_running("Operand data type varchar is invalid for avg operator.")
        self.whole = self.whole and isinstance(value, int)
        self.total += value
        self.count += 1

    def finalize(self):
        if not self.count:
            return None
        if self.whole:
            return int(self.total / self.count) if abs(self.total) < 2 ** 52 else (
                abs(self.total) // self.count * (1 if self.total >= 0 else -1))
        return self.total / self.count


_NUMERIC_TYPE = re.compile(r"(int|integer|bigint|smallint|tinyint|number|numeric|decimal|dec|float|real)\b(\s*\(.*\))?$",
                           re.I | re.S)


def _round_half_away(value, places):
    """A number rounded to `places` as both databases round a cast: a half away from zero, by its written digits."""
    exact = decimal.Decimal(repr(value)) if isinstance(value, float) else decimal.Decimal(value)
    rounded = exact.quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP)
    return float(rounded) if places else int(rounded)


# The values SQL Server's integer types hold.
_SQLSERVER_WHOLE_RANGES = {"tinyint": (0, 255), "smallint": (-2 ** 15, 2 ** 15 - 1), "int": (-2 ** 31, 2 ** 31 - 1),
                           "bigint": (-2 ** 63, 2 ** 63 - 1)}


def _fn_cast_number(dialect):
    """CAST to a number type as each database converts: a text that is no
    number is refused, not read as 0; an integer type takes a whole number."""
    def cast(value, type_name):
        if value is None:
            return None
        kind = type_name.split("(")[0].strip().lower()
        scale = re.search(r",\s*(\d+)", type_name)
        source = "varchar" if isinstance(value, (str, bytes)) else "numeric"
        whole = kind in ("int", "integer", "bigint", "smallint", "tinyint")
        if isinstance(value, bytes):
            value = value.decode("latin-1")
        if isinstance(value, str):
            text = value
            if dialect == "oracle":
                if not kvtypes.NUMBER.match(text):
                    _refuse_running("ORA-01722: invalid number ('%s' read as a number)" % text)
            elif whole:
                if not text.strip():
                    return 0
                if not kvtypes.WHOLE.match(text):
                    _refuse_running("Conversion failed when converting the varchar value '%s' to data type %s."
                                    % (text, kind))
            elif kind in ("float", "real"):
                if not text.strip():
                    return 0.0
                if not kvtypes.NUMBER.match(text):
                    _refuse_running("Error converting data type varchar to float.")
            elif not kvtypes.NUMBER.match(text) or re.search(r"[eE]", text):
                _refuse_running("Error converting data type varchar to numeric.")
            value = float(text)
        if kind in ("float", "real"):
            value = float(value)  # divided as a float, not as a whole number
        if whole:
            # SQL Server cuts the fraction off; Oracle's INTEGER is a NUMBER rounded to no decimals.
            value = int(value) if dialect != "oracle" else int(math.floor(abs(value) + 0.5)) * (1 if value >= 0 else -1)
            low, high = _SQLSERVER_WHOLE_RANGES.get(kind, (None, None))
            if dialect != "oracle" and low is not None and not low <= value <= high:
                _refuse_running("Arithmetic overflow error for data type %s, value = %d." % (kind, value)
                                if kind in ("tinyint", "smallint") else
                                "Arithmetic overflow error converting expression to data type %s." % kind)
        elif kind in ("number", "numeric", "decimal", "dec") and scale is not None:
            value = _round_half_away(value, int(scale.group(1)))
            precision = int(re.search(r"\(\s*(\d+)", type_name).group(1))
            if abs(value) >= 10 ** (precision - int(scale.group(1))):
                # More whole places than the type holds.
                _refuse_running("ORA-01438: value larger than specified precision allowed for this column"
                                if dialect == "oracle" else
                                "Arithmetic overflow error converting %s to data type numeric." % source)
        elif kind in ("number", "numeric", "decimal", "dec") and "(" in type_name:
            value = _round_half_away(value, 0)
            precision = re.search(r"\(\s*(\d+)", type_name)
            if precision and abs(value) >= 10 ** int(precision.group(1)):
                _refuse_running("ORA-01438: value larger than specified precision allowed for this column"
                                if dialect == "oracle" else
                                "Arithmetic overflow error converting %s to data type numeric." % source)
        if isinstance(value, float) and value.is_integer() and not kind in ("float", "real") and (
                dialect == "oracle" or whole):
            value = int(value)
        elif dialect != "oracle" and kind in ("numeric", "decimal", "dec"):
            # SQL Server divides a decimal as a decimal, not as a whole number: it is a fraction here.
            value = float(value)
        return value
    return cast


def _fn_oracle_cast_text(value, type_name):
    """CAST(x AS VARCHAR2(n)) as Oracle casts: a number in its shortest
    form (.5, not 0.5), refused where the text is longer than the type."""
    if value is None:
        return None
    if isinstance(value, bytes):
        value = value.decode("latin-1")
    if isinstance(value, (int, float)):
        text = oracle_number_text(value)
    else:
        text = str(value)
    size = re.search(r"\((\d+)", type_name)
    if size and len(text) > int(size.group(1)):
        _refuse_running("ORA-25137: Data value out of range (%s into %s)" % (text, type_name))
    return text


def _rewrite_cast(tokens, dialect):
    """CAST(x AS a number type) as the database casts (SQLite reads a text
    that is no number as 0)."""
    index = 0
    while index < len(tokens):
        if tokens[index].is_word("CAST"):
            opening = _significant(tokens, index, 1)
            if opening < len(tokens) and tokens[opening].text == "(":
                closing = _matching_paren(tokens, opening)
                depth = 0
                split = None
                for at in range(opening + 1, closing):
                    text = tokens[at].text
                    depth += text == "("
                    depth -= text == ")"
                    if depth == 0 and tokens[at].is_word("AS"):
                        split = at
                type_name = "".join(token.text for token in tokens[split + 1:closing]).strip() if split else ""
                if split is not None and dialect != "oracle" and re.match(
                        r"(n?(var)?char|datetime|date|smalldatetime)\b", type_name, re.I):
                    tokens = (tokens[:index] + [Token("word", "KV_CONVERT"), Token("op", "("),
                                                Token("string", "'%s'" % type_name.replace("'", "")), Token("op", ",")]
                              + tokens[opening + 1:split] + tokens[closing:])
                elif split is not None and dialect == "oracle" and re.match(r"(var)?char2?\b", type_name, re.I):
                    tokens = (tokens[:index] + [Token("word", "KV_CAST_TEXT")] + tokens[index + 1:split]
                              + [Token("op", ","), Token("string", "'%s'" % type_name.replace("'", ""))]
                              + tokens[closing:])
                elif split is not None and _NUMERIC_TYPE.match(type_name):
                    operand = tokens[opening + 1:split]
                    if dialect != "oracle":
                        operand = _as_decimal(operand)
                    tokens = (tokens[:index] + [Token("word", "KV_CAST_NUMBER"), Token("op", "(")] + operand
                              + [Token("op", ","), Token("string", "'%s'" % type_name.replace("'", ""))]
                              + tokens[closing:])
        index += 1
    return tokens


def _fn_divisor(dialect):
    """The right side of a division: both databases refuse to divide by
    zero (SQLite answers NULL)."""
    def divisor(value):
        if value is not None and not isinstance(value, (str, bytes)) and value == 0:
            _refuse_running("ORA-01476: divisor is equal to zero" if dialect == "oracle"
                            else "Divide by zero error encountered.")
        return value
    return divisor


def _fn_sqlserver_modulo(dividend, divisor):
    """SQL Server's % of decimals (a float takes none): the remainder with the
    dividend's sign, its fraction kept, of the decimals (0.3 % 0.1 is 0.0)."""
    if dividend is None or divisor is None:
        return None
    if divisor == 0:
        _refuse_running("Divide by zero error encountered.")
    return float(_decimal_of(dividend) % _decimal_of(divisor))


def _decimal_of(value):
    """The decimal a number computed here as a double stands for (an Oracle
    number, a SQL Server decimal): its 15 significant digits (1.005 * 1000 is
    1005, not 1004.99...)."""
    return decimal.Decimal(format(value, ".15g") if isinstance(value, float) else str(value))


def _fn_oracle_mod(dividend, divisor):
    """Oracle's MOD: the remainder with the dividend's sign, the dividend itself
    for 0; of the decimals (MOD(0.3, 0.1) is 0, not a double's 0.1)."""
    if dividend is None or divisor is None:
        return None
    if divisor == 0:
        return dividend
    if isinstance(dividend, int) and isinstance(divisor, int):
        return int(math.fmod(dividend, divisor))
    result = _decimal_of(dividend) % _decimal_of(divisor)  # the dividend's sign, as fmod
    return int(result) if result == result.to_integral_value() else float(result)


def _rewrite_divisors(tokens):
    """Each right side of '/' (and '%') that is one operand, a call or a
    parenthesised expression is checked for zero."""
    wraps = []
    for index, token in enumerate(tokens):
        if token.kind != "op" or token.text not in ("/", "%"):
            continue
        first = _significant(tokens, index, 1)
        if first >= len(tokens):
            continue
        last = None
        if tokens[first].text == "(":
            last = _matching_paren(tokens, first)
        elif tokens[first].kind in ("number", "word", "quoted"):
            last = first
            while True:
                nxt = _significant(tokens, last, 1)
                if nxt < len(tokens) and tokens[nxt].text == "(" and tokens[last].kind == "word":
                    last = _matching_paren(tokens, nxt)
                elif nxt + 1 < len(tokens) and tokens[nxt].text == "." and tokens[last].kind in ("word", "quoted"):
                    last = _significant(tokens, nxt, 1)
                else:
                    break
        if last is not None and not tokens[first].is_word("CASE", "NULL", "SELECT"):
            wraps.append((first, last))
    if not wraps:
        return tokens
    return _called_around(tokens, wraps, "KV_DIVISOR")


# ---------------------------------------------------------------- more of each database's functions

def _oracle_date_arg(value):
    """A DATE argument of an Oracle function: a date, or a text read by the
    default format DD-MON-RR; a number is no date."""
    if value is None:
        return None
    if isinstance(value, str):
        try:
            moment = kvtypes.oracle_default_date(value, datetime_from_julian(now_julian()))
        except kvtypes.SqlErrorText as refused:
            _refuse_running(str(refused))
        return None if moment is None else julian_from_datetime(moment)
    if isinstance(value, float) and value > 1.0e6:
        return value
    _refuse_running("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")


def _fn_oracle_to_date(value, fmt=None):
    """TO_DATE: without a format the text is read by the default one, DD-MON-RR."""
    if value is None:
        return None
    if fmt is None:
        return _oracle_date_arg(value)
    return _fn_to_date(value, fmt)


def _fn_last_day(value):
    julian = _oracle_date_arg(value)
    if julian is None:
        return None
    moment = datetime_from_julian(julian)
    last = moment.replace(day=_days_in_month(moment.year, moment.month))
    return julian_from_datetime(last)


def _fn_months_between(later, earlier):
    """Whole months when both days are the same day of the month or both the
    last of theirs; else the rest counted in months of 31 days, time included."""
    first, second = _oracle_date_arg(later), _oracle_date_arg(earlier)
    if first is None or second is None:
        return None
    one, two = datetime_from_julian(first), datetime_from_julian(second)
    months = (one.year - two.year) * 12 + one.month - two.month
    if one.day == two.day or (one.day == _days_in_month(one.year, one.month)
                              and two.day == _days_in_month(two.year, two.month)):
        return months

    def day_part(moment):
        return moment.day + (moment.hour * 3600 + moment.minute * 60 + moment.second) / 86400.0
    return months + (day_part(one) - day_part(two)) / 31.0


# TRUNC(date, format): the unit each format names.
_TRUNC_UNITS = {
    "CC": "century", "SCC": "century",
    "SYYYY": "year", "YYYY": "year", "YEAR": "year", "SYEAR": "year", "YYY": "year", "YY": "year", "Y": "year",
    "IYYY": "isoyear", "IYY": "isoyear", "IY": "isoyear", "I": "isoyear",
    "Q": "quarter", "MONTH": "month", "MON": "month", "MM": "month", "RM": "month",
    "WW": "yearweek", "IW": "isoweek", "W": "monthweek", "DDD": "day", "DD": "day", "J": "day",
    "DAY": "week", "DY": "week", "D": "week", "HH": "hour", "HH12": "hour", "HH24": "hour", "MI": "minute",
}


def _truncate_date(julian, fmt):
    unit = _TRUNC_UNITS.get(str(fmt).strip().upper())
    if unit is None:
        _refuse_running("ORA-01821: date format not recognized")
    moment = datetime_from_julian(julian)
    day = moment.replace(hour=0, minute=0, second=0)
    if unit == "century":
        day = day.replace(year=(moment.year - 1) // 100 * 100 + 1, month=1, day=1)
    elif unit == "year":
        day = day.replace(month=1, day=1)
    elif unit == "isoyear":
        day = datetime.datetime.fromisocalendar(moment.isocalendar()[0], 1, 1)
    elif unit == "quarter":
        day = day.replace(month=(moment.month - 1) // 3 * 3 + 1, day=1)
    elif unit == "month":
        day = day.replace(day=1)
    elif unit == "yearweek":
        day -= datetime.timedelta(days=(day - day.replace(month=1, day=1)).days % 7)
    elif unit == "isoweek":
        day -= datetime.timedelta(days=day.weekday())
    elif unit == "monthweek":
        day -= datetime.timedelta(days=(day.day - 1) % 7)
    elif unit == "week":
        # The first day of the week: Sunday, the default territory's.
        day -= datetime.timedelta(days=(day.weekday() + 1) % 7)
    elif unit == "hour":
        day = moment.replace(minute=0, second=0)
    elif unit == "minute":
        day = moment.replace(second=0)
    return julian_from_datetime(day)


def _fn_oracle_trunc(value, fmt=None):
    """TRUNC of a date (to the day, or the unit its format names) or of a
    number (to `fmt` decimals, toward zero)."""
    if value is None:
        return None
    if isinstance(value, str) or (isinstance(value, float) and value > 1.0e6 and not isinstance(fmt, (int, float))):
        julian = _oracle_date_arg(value) if isinstance(value, str) else value
        if julian is None:
            return None
        return _truncate_date(julian, "DD" if fmt is None else fmt)
    if fmt is None:
        places = 0
    else:
        try:
            places = int(float(fmt))
        except ValueError:
            _refuse_running("ORA-01722: invalid number ('%s' read as a number)" % fmt)
    number = _decimal_of(value)
    cut = number.scaleb(places).to_integral_value(rounding=decimal.ROUND_DOWN).scaleb(-places)
    return int(cut) if cut == cut.to_integral_value() else float(cut)


_NUMBER_FORMAT = re.compile(r"^(FM)?([S$]*)([09,G]*)([.D][09]*)?(MI|S)?$", re.I)


def oracle_number_format(value, fmt):
    """TO_CHAR of a number by a format of 9s and 0s (digits: a 0 keeps the
    zeros before the number's digits), group (',' G) and decimal ('.' D)
    marks, a sign (S first or last, MI last), '$' and FM (no padding blanks,
    no trailing zeros of the 9s). Without FM the text is as wide as the format
    and one place for the sign; a number too wide for it is that many '#'."""
    match = _NUMBER_FORMAT.match(fmt.strip())
    if match is None:
        _refuse_running("ORA-01481: invalid number format model")
    fill_mode, prefix, whole_mask, fraction_mask, suffix = match.groups()
    prefix = prefix.upper()
    fraction_mask = fraction_mask or ""
    places = max(len(fraction_mask) - 1, 0)
    number = decimal.Decimal(repr(value) if isinstance(value, float) else str(value))
    negative = number < 0
    rounded = abs(number).quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP)
    whole_digits, _, fraction_digits = format(rounded, "f").partition(".")
    whole_digits = whole_digits.lstrip("0")
    digit_places = sum(1 for c in whole_mask if c in "09")
    width = len(fmt.strip()) - (2 if fill_mode else 0) + 1
    if len(whole_digits) > digit_places:
        return "#" * width
    # The whole part, from the right: a digit of the number, a 0 of the
    # format (and every place after the first 0), or a blank.
    first_zero = next((i for i, c in enumerate(whole_mask) if c == "0"), len(whole_mask))
    out = []
    digits = list(whole_digits)
    if not digits and not fraction_mask and digit_places:
        digits = ["0"]  # zero keeps one digit where no decimals follow
    shown = len(digits)
    remaining = shown
    for position in range(len(whole_mask) - 1, -1, -1):
        mark = whole_mask[position]
        if mark in "09":
            if remaining > 0:
                out.append(digits[remaining - 1])
                remaining -= 1
            elif position >= first_zero:
                out.append("0")
                shown += 1
            else:
                out.append(" ")
        else:
            # A group mark shows where a digit or a kept zero stands before it.
            visible = remaining > 0 or first_zero < position
            out.append("," if visible else " ")
    whole = "".join(reversed(out))
    fraction = ""
    if fraction_mask:
        kept = fraction_digits.ljust(places, "0")
        if fill_mode:
            last_zero = max((i for i, c in enumerate(fraction_mask[1:]) if c == "0"), default=-1)
            kept = kept.rstrip("0") if last_zero < 0 else kept[:last_zero + 1] + kept[last_zero + 1:].rstrip("0")
        fraction = "." + kept
    body = whole + fraction
    stripped = body.lstrip(" ")
    pad = body[:len(body) - len(stripped)]
    dollar = "$" if "$" in prefix else ""
    if "S" in prefix:
        text = pad + ("-" if negative else "+") + dollar + stripped
    elif suffix and suffix.upper() == "S":
        text = pad + dollar + stripped + ("-" if negative else "+")
    elif suffix:
        text = pad + dollar + stripped + ("-" if negative else " ")
    else:
        text = pad + ("-" if negative else " ") + dollar + stripped
    return text.strip(" ") if fill_mode else text


def _fn_oracle_to_char(value, fmt=None):
    if value is None:
        return None
    if fmt is not None and isinstance(value, (int, float)) and not (
            isinstance(value, float) and value > 1.0e6) and _NUMBER_FORMAT.match(str(fmt).strip()):
        return oracle_number_format(value, str(fmt))
    return _fn_to_char(value, fmt)


_POSIX_CLASSES = {
    "alpha": "a-zA-Z", "digit": "0-9", "alnum": "a-zA-Z0-9", "upper": "A-Z", "lower": "a-z",
    "space": r" \t\n\r\f\v", "blank": r" \t", "punct": r"!-/:-@\[-`{-~", "xdigit": "0-9A-Fa-f",
    "cntrl": r"\x00-\x1f\x7f", "print": r" -~", "graph": r"!-~",
}


def _fn_regexp_like(text, pattern, options=None):
    """REGEXP_LIKE: a POSIX extended expression, case minded unless 'i'; '.'
    takes a line end only with 'n'; '^' and '$' are each line's with 'm'."""
    if text is None or pattern is None:
        return None
    flags = 0
    for option in str(options or ""):
        if option == "i":
            flags |= re.I
        elif option == "c":
            flags &= ~re.I
        elif option == "n":
            flags |= re.S
        elif option == "m":
            flags |= re.M
        elif option == "x":
            flags |= re.X
        else:
            _refuse_running("ORA-01760: illegal argument for function")
    translated = re.sub(r"\[:(\w+):\]", lambda m: _POSIX_CLASSES.get(m.group(1).lower(), m.group(0)), str(pattern))
    try:
        found = re.search(translated, _oracle_text_of(text), flags)
    except re.error as error:
        if "parenthes" in str(error) or "subpattern" in str(error):
            _refuse_running("ORA-12725: unmatched parentheses in regular expression")
        if "set" in str(error) or "bracket" in str(error):
            _refuse_running("ORA-12726: unmatched bracket in regular expression")
        _refuse_running("ORA-12733: regular expression too long or invalid (%s)" % error)
    return 1 if found else 0


def _fn_extract(part, value):
    """EXTRACT(part FROM a date)."""
    if value is None:
        return None
    moment = datetime_from_julian(_oracle_date_arg(value) if isinstance(value, str) else value)
    field = part.upper()
    if field not in ("YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"):
        _refuse_running("ORA-30076: invalid extract field for extract source")
    return getattr(moment, field.lower())


class _ListAgg:
    """LISTAGG(x, separator) WITHIN GROUP (ORDER BY ...): the group's values
    that are not NULL, in the order named (NULLs last ascending, first
    descending), joined by the separator; NULL when there are none; a result
    over 4000 bytes is refused."""

    def __init__(self):
        self.rows = []
        self.separator = None

    def step(self, value, separator, *keys):
        self.separator = separator
        if value is None or value == "":
            return
        self.rows.append((_oracle_text_of(value), keys))

    def finalize(self):
        if not self.rows:
            return None
        rows = self.rows
        # keys: (key, descending, nulls first) triples; sort by the last key first.
        for place in range(len(rows[0][1]) // 3 - 1, -1, -1):
            descending = bool(rows[0][1][3 * place + 1])
            nulls_first = bool(rows[0][1][3 * place + 2])
            present = [row for row in rows if row[1][3 * place] is not None]
            absent = [row for row in rows if row[1][3 * place] is None]
            present.sort(key=lambda row: row[1][3 * place], reverse=descending)
            rows = absent + present if nulls_first else present + absent
        joined = _text(self.separator or "").join(value for value, _ in rows)
        if len(joined.encode("utf-8")) > 4000:
            _refuse_running("ORA-01489: result of string concatenation is too long")
        return joined


def _fn_replicate(text, count):
    """REPLICATE: NULL for a negative count; a varchar result stops at 8000 bytes."""
    if text is None or count is None:
        return None
    count = int(count)
    if count < 0:
        return None
    return (_text(text) if not isinstance(text, (int, float)) else format_number(text)) * count


def _fn_choose(index, *values):
    """CHOOSE: the index-th value (from 1; a fraction is cut off), NULL outside the list."""
    if index is None:
        return None
    place = int(_fn_cast_number("sqlserver")(index, "int") if isinstance(index, (str, bytes)) else index)
    return values[place - 1] if 1 <= place <= len(values) else None


def _fn_str(value, length=10, places=0):
    """STR(float[, length[, decimals]]): right-aligned in `length` places,
    rounded to `decimals` (at most 16), fewer decimals where the whole part
    needs the room; '*' filling the length where even that does not fit."""
    if value is None or length is None or places is None:
        return None
    length, places = (int(_fn_cast_number("sqlserver")(part, "int") if isinstance(part, (str, bytes)) else part)
                      for part in (length, places))
    places = min(places, 16)
    if length <= 0 or length > 8000 or places < 0:
        return None
    if isinstance(value, str):
        value = _fn_cast_number("sqlserver")(value, "float")
    number = decimal.Decimal(repr(float(value)))
    while True:
        text = str(number.quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP))
        if len(text) <= length or places == 0:
            break
        places = max(places - (len(text) - length), 0)
    if len(text) > length:
        return "*" * length
    return text.rjust(length)


def _sqlserver_date_arg(value):
    if value is None:
        return None
    if isinstance(value, str):
        moment = kvtypes.sqlserver_date(value)
        if moment is None:
            _refuse_running("Conversion failed when converting date and/or time from character string.")
        return julian_from_datetime(moment)
    return to_julian(value)


def _fn_eomonth(value, months=0):
    """EOMONTH: the last day of the month, `months` months on (a date: no time of day)."""
    julian = _sqlserver_date_arg(value)
    if julian is None or months is None:
        return None
    moment = datetime_from_julian(julian)
    month = moment.year * 12 + moment.month - 1 + int(months)
    year, month = divmod(month, 12)
    if not 1 <= year <= 9999:
        _refuse_running("Adding a value to a 'date' column caused an overflow.")
    return julian_from_datetime(datetime.datetime(year, month + 1, _days_in_month(year, month + 1)))


def _fn_datefromparts(year, month, day):
    if year is None or month is None or day is None:
        return None
    try:
        return julian_from_datetime(datetime.datetime(int(year), int(month), int(day)))
    except (ValueError, OverflowError):
        _refuse_running("Cannot construct data type date, some of the arguments have values which are not valid.")


def _fn_try_convert(type_name, value, style=None):
    """TRY_CONVERT: NULL where CONVERT would fail to convert."""
    try:
        return _fn_convert(type_name, value, style)
    except SqlError:
        _RAISED.message = None
        return None


def _fn_whole_result(value, kind):
    """SQL Server's integer arithmetic: a result its type cannot hold is refused."""
    low, high = _SQLSERVER_WHOLE_RANGES[kind]
    if isinstance(value, int) and not low <= value <= high:
        _refuse_running("Arithmetic overflow error converting expression to data type %s." % kind)
    return value


def _fn_text_beside_date(value):
    """A text beside a date in SQL Server's arithmetic: read as a datetime,
    whose sum with the date the service does not hold."""
    if value is None:
        return None
    if not isinstance(value, str) or parse_date_text(value) is None:
        _refuse_running("Conversion failed when converting date and/or time from character string.")
    _refuse_running(kvheld.NOT_HELD + "a text read as a datetime beside a date (%s)" % value)


def _fn_datalength(value):
    """DATALENGTH: the bytes a value takes: a varchar's every character
    (trailing blanks too), an int 4, a float or datetime 8."""
    if value is None:
        return None
    if isinstance(value, bytes):
        return len(value)
    if isinstance(value, str):
        return len(value.encode("cp1252", errors="replace"))
    if isinstance(value, int):
        return 4 if -2 ** 31 <= value < 2 ** 31 else 8
    return 8



def _fn_number_text(dialect):
    """A number written into a text column (or, in Oracle, where a text is
    wanted) as the database writes it."""
    def number_text(value, form=None, target=None):
        if value is None or isinstance(value, (str, bytes)):
            return value
        if dialect == "oracle":
            return oracle_number_text(value)
        if form == "float":
            text = kvheld.sqlserver_float_text(value)
        elif form is not None:
            text = _with_places(value, int(form))
        elif isinstance(value, float):
            # Its form is its type's (a float's six digits, a decimal's places), which is not known here.
            _refuse_running(kvheld.NOT_HELD + "a computed fraction written as a text (%s)" % format_number(value))
        else:
            text = str(int(value))
        kind = (target or "").split("(")[0].strip().lower()
        size = re.search(r"\((\d+)\)", target or "")
        if target is not None and len(text) > (int(size.group(1)) if size else 30):
            # Too long for the text type: an integer shows as * in char and varchar, any other is refused.
            if form is None and kind in ("char", "varchar"):
                return "*"
            _refuse_running("Arithmetic overflow error converting %s to data type %s."
                            % ("expression" if form is None else "float" if form == "float" else "numeric", kind))
        return text
    return number_text


def _null_argument(function):
    """Oracle's function whose every argument is given: a NULL one (an empty
    text too) makes the answer NULL, where the Python function would take
    it for one left out (its default)."""
    def call(*arguments):
        return None if any(argument is None or argument == "" for argument in arguments) else function(*arguments)
    return call


def register_dialect_functions(connection, dialect):
    """The functions only one of the databases has, or that answer otherwise in it."""
    for arguments in (1, 2, 3):
        connection.create_function("KV_NUMBER_TEXT", arguments, _fn_number_text(dialect), deterministic=True)
    connection.create_function("KV_CAST_NUMBER", 2, _fn_cast_number(dialect), deterministic=True)
    connection.create_function("KV_DECIMAL", 1, lambda value: float(format(value, ".15g")) if isinstance(
        value, float) else value, deterministic=True)
    connection.create_function("KV_DIVISOR", 1, _fn_divisor(dialect), deterministic=True)
    connection.create_function("KV_TEXT_BESIDE_DATE", 1, _fn_text_beside_date, deterministic=True)
    connection.create_function("KV_WHOLE_RESULT", 2, _fn_whole_result, deterministic=True)
    if dialect == "oracle":
        connection.create_function("ADD_MONTHS", 2, _fn_add_months, deterministic=True)
        connection.create_function("KV_CAST_TEXT", 2, _fn_oracle_cast_text, deterministic=True)
        # LIKE ... ESCAPE calls like(pattern, value, escape).
        connection.create_function("LIKE", 3, _fn_oracle_like, deterministic=True)
        connection.create_function("TO_NUMBER", 1, lambda value: _fn_cast_number("oracle")(value, "NUMBER"),
                                   deterministic=True)
        connection.create_function("KV_CONCAT_PART", 1, _fn_concat_part, deterministic=True)
        connection.create_function("MOD", 2, _fn_oracle_mod, deterministic=True)
        connection.create_function("LPAD", 2, _fn_pad(True), deterministic=True)
        connection.create_function("LPAD", 3, _fn_pad(True), deterministic=True)
        connection.create_function("RPAD", 2, _fn_pad(False), deterministic=True)
        connection.create_function("RPAD", 3, _fn_pad(False), deterministic=True)
        connection.create_function("CONCAT", 2, _fn_oracle_concat, deterministic=True)
        # A number or date given to a text function is read as Oracle writes it as a text.
        connection.create_function("LOWER", 1, lambda v: None if v is None else _case_fold(_oracle_text_of(v), False))
        connection.create_function("UPPER", 1, lambda v: None if v is None else _case_fold(_oracle_text_of(v), True))
        connection.create_function("LENGTH", 1, lambda v: None if v is None or v == "" else len(
            v if isinstance(v, str) else _oracle_text_of(v)), deterministic=True)
        for arguments in (2, 3, 4):
            connection.create_function("INSTR", arguments, _fn_oracle_instr, deterministic=True)
        connection.create_function("SUBSTR", 2, _fn_oracle_substr, deterministic=True)
        connection.create_function("SUBSTR", 3, _null_argument(_fn_oracle_substr), deterministic=True)
        connection.create_function("TRIM", 1, _fn_oracle_trim("both"), deterministic=True)
        connection.create_function("LTRIM", 1, _fn_oracle_trim("left"), deterministic=True)
        connection.create_function("LTRIM", 2, _fn_oracle_trim("left"), deterministic=True)
        connection.create_function("RTRIM", 1, _fn_oracle_trim("right"), deterministic=True)
        connection.create_function("RTRIM", 2, _fn_oracle_trim("right"), deterministic=True)
        connection.create_function("BITAND", 2, _fn_bitand, deterministic=True)
        connection.create_function("NVL2", 3, _fn_nvl2, deterministic=True)
        connection.create_function("REPLACE", 2, _fn_oracle_replace, deterministic=True)
        connection.create_function("REPLACE", 3, _fn_oracle_replace, deterministic=True)
        connection.create_function("TO_DATE", 1, _fn_oracle_to_date)
        connection.create_function("TO_CHAR", 2, _null_argument(_fn_oracle_to_char))
        connection.create_function("TO_DATE", 2, _null_argument(_fn_to_date))
        connection.create_function("TRUNC", 1, _fn_oracle_trunc)
        connection.create_function("TRUNC", 2, _null_argument(_fn_oracle_trunc))
        connection.create_function("LAST_DAY", 1, _fn_last_day)
        connection.create_function("MONTHS_BETWEEN", 2, _fn_months_between)
        for arguments in (2, 3):
            connection.create_function("REGEXP_LIKE", arguments, _fn_regexp_like, deterministic=True)
        connection.create_function("KV_EXTRACT", 2, _fn_extract)
        connection.create_aggregate("KV_LISTAGG", -1, _ListAgg)
    else:
        connection.create_function("CHARINDEX", 2, _fn_charindex, deterministic=True)
        connection.create_function("CHARINDEX", 3, _fn_charindex, deterministic=True)
        connection.create_function("STUFF", 4, _fn_stuff, deterministic=True)
        connection.create_function("ISNUMERIC", 1, _fn_isnumeric, deterministic=True)
        connection.create_function("KV_LEFT", 2, _fn_left, deterministic=True)
        connection.create_function("KV_RIGHT", 2, _fn_right, deterministic=True)
        connection.create_function("SUBSTRING", 3, _fn_substring, deterministic=True)
        connection.create_function("YEAR", 1, lambda v: _fn_datepart("year", v), deterministic=True)
        connection.create_function("MONTH", 1, lambda v: _fn_datepart("month", v), deterministic=True)
        connection.create_function("DAY", 1, lambda v: _fn_datepart("day", v), deterministic=True)
        connection.create_function("DATEPART", 2, _fn_datepart, deterministic=True)
        connection.create_function("DATENAME", 2, _fn_datename, deterministic=True)
        connection.create_function("REPLACE", 3, _fn_sqlserver_replace, deterministic=True)
        connection.create_function("REPLICATE", 2, _fn_replicate, deterministic=True)
        connection.create_function("CHOOSE", -1, _fn_choose, deterministic=True)
        for arguments in (1, 2, 3):
            connection.create_function("STR", arguments, _fn_str, deterministic=True)
        connection.create_function("EOMONTH", 1, _fn_eomonth)
        connection.create_function("EOMONTH", 2, _fn_eomonth)
        connection.create_function("DATEFROMPARTS", 3, _fn_datefromparts, deterministic=True)
        connection.create_function("KV_TRY_CONVERT", 2, _fn_try_convert)
        connection.create_function("KV_TRY_CONVERT", 3, _fn_try_convert)
        connection.create_function("DATALENGTH", 1, _fn_datalength, deterministic=True)
        connection.create_aggregate("AVG", 1, _SqlServerAverage)
        connection.create_function("KV_MODULO", 2, _fn_sqlserver_modulo, deterministic=True)
        # The LIKE operator calls like(pattern, value[, escape]).
        connection.create_function("LIKE", 2, _fn_sqlserver_like, deterministic=True)
        connection.create_function("LIKE", 3, _fn_sqlserver_like, deterministic=True)


def register_run_time_checks(connection, dialect, raised):
    """What the databases refuse only as the statement runs, on the rows it
    reads: a text read as a number that is none, and a sub-select where one
    value is meant that gives more than one row. SQLite hides what a function
    raises behind a message of its own, so the refusal is kept in `raised`
    (a one-item list) for the statement's caller."""
    oracle = dialect == "oracle"

    def refuse(message):
        raised[0] = SqlError(message)
        raise ValueError(message)

    def as_number(value, kind):
        if value is None or isinstance(value, (int, float)):
            return value
        text = _text(value)
        if not text.strip():
            return None if oracle else 0
        if oracle:
            if not kvtypes.NUMBER_TEXT.match(text):
                refuse("ORA-01722: invalid number ('%s' read as a number)" % text)
        elif kind == "int" and not kvtypes.WHOLE_TEXT.match(text):
            refuse("Conversion failed when converting the varchar value '%s' to data type int." % text)
        elif kind != "int" and not kvtypes.NUMBER_TEXT.match(text):
            refuse("Error converting data type varchar to float.")
        number = float(text)
        return int(number) if number.is_integer() and kind == "int" else number

    def one_row(count, value):
        if count > 1:
            refuse("ORA-01427: single-row subquery returns more than one row" if oracle else
                   "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, "
                   "<= , >, >= or when the subquery is used as an expression.")
        return value

    connection.create_function("KV_AS_NUMBER", 2, as_number, deterministic=True)
    connection.create_function("KV_ONE_ROW", 2, one_row, deterministic=True)


def register_functions(connection, hidden=frozenset(), client=(False,)):
    """The dialects' functions on `connection`; `client` is a one-item list
    whose item is true while a client's statement runs."""
    connection.create_function("KV_NOW", 0, now_julian)
    connection.create_function("GETDATE", 0, now_julian)
    connection.create_function("TO_CHAR", 1, _fn_to_char)
    connection.create_function("TO_CHAR", 2, _fn_to_char)
    connection.create_function("TO_DATE", 1, _fn_to_date)
    connection.create_function("TO_DATE", 2, _fn_to_date)
    connection.create_function("TRUNC", 1, _fn_trunc)
    connection.create_function("TRUNC", 2, _fn_trunc)
    connection.create_function("NVL", 2, _fn_nvl)
    connection.create_function("KV_ISNULL", 2, _fn_nvl)
    connection.create_function("DECODE", -1, _fn_decode)
    connection.create_function("INSTR", 2, _fn_instr)
    connection.create_function("LEN", 1, lambda v: None if v is None else len(str(v).rstrip(" ")))
    connection.create_function("KV_CONVERT", 2, _fn_convert)
    connection.create_function("KV_CONVERT", 3, _fn_convert)
    connection.create_function("DATEDIFF", 3, _fn_datediff)
    connection.create_function("DATEADD", 3, _fn_dateadd)
    connection.create_function("LOWER", 1, lambda v: _case_fold(v, False))
    connection.create_function("UPPER", 1, lambda v: _case_fold(v, True))
    connection.create_function("KV_XOR", 2, _fn_xor)
    connection.create_function("KV_DATE_TEXT", 1, _fn_sqlserver_date_text, deterministic=True)
    connection.create_function("KV_CLIENT", 0, lambda: 1 if client[0] else 0)
    # Oracle's CEIL, for the open-ad request's count of insertion days.
    connection.create_function("CEIL", 1, lambda v: None if v is None else int(math.ceil(float(v))))

    # SQL Server's catalogue functions, as the audit of a changed column asks them.
    def object_id(name):
        if name is None or str(name).upper() in hidden:
            return None
        row = connection.execute("SELECT rowid FROM sqlite_master WHERE type = 'table' AND UPPER(name) = UPPER(?)",
                                 (name,)).fetchone()
        return row[0] if row else None

    def column_property(object_id_value, column, prop):
        if object_id_value is None or str(prop).upper() != "COLUMNID":
            return None
        row = connection.execute("SELECT p.cid + 1 FROM sqlite_master m, pragma_table_info(m.name) p "
                                 "WHERE m.rowid = ? AND UPPER(p.name) = UPPER(?)", (object_id_value, column)).fetchone()
        return row[0] if row else None

    connection.create_function("OBJECT_ID", 1, object_id)
    connection.create_function("COLUMNPROPERTY", 3, column_property)


# ---------------------------------------------------------------- tokens

_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>--[^\n]*|/\*.*?\*/)
  | (?P<string>[Nn]?'(?:[^']|'')*')
  | (?P<quoted>"[^"]*"|\[[^\]]*\])
  | (?P<number>\d+\.?\d*(?:[eE][-+]?\d+)?|\.\d+)
  | (?P<word>[A-Za-z_#@$][A-Za-z0-9_#@$]*)
  | (?P<op><>|!=|<=|>=|\|\||\(\+\)|[-+*/%=<>(),.;:!|&^~?])
""", re.X | re.S)


class Token:
    __slots__ = ("kind", "text")

    def __init__(self, kind, text):
        self.kind = kind
        self.text = text

    def is_word(self, *words):
        return self.kind == "word" and self.text.upper() in words

    def __repr__(self):
        return "%s:%r" % (self.kind, self.text)


def tokenize(sql):
    tokens = []
    position = 0
    while position < len(sql):
        match = _TOKEN.match(sql, position)
        if match is None:
            if sql[position] == "'":
                raise SqlError("unterminated string literal")
            raise SqlError("unexpected character %r" % sql[position])
        kind = match.lastgroup
        tokens.append(Token(kind, match.group(kind)))
        position = match.end()
    return tokens


_significant = kvheld.significant


def _join_split_operators(tokens):
    # The client writes "Rank < = 100"; both real databases take it.
    out = []
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.kind == "op" and token.text in ("<", ">", "!"):
            nxt = _significant(tokens, index, 1)
            if nxt < len(tokens) and tokens[nxt].kind == "op" and (
                    tokens[nxt].text == "=" or (token.text == "<" and tokens[nxt].text == ">")):
                out.append(Token("op", token.text + tokens[nxt].text))
                index = nxt + 1
                continue
        out.append(token)
        index += 1
    return out


def _matching_paren(tokens, open_index):
    depth = 0
    for index in range(open_index, len(tokens)):
        if tokens[index].kind == "op" and tokens[index].text == "(":
            depth += 1
        elif tokens[index].kind == "op" and tokens[index].text == ")":
            depth -= 1
            if depth == 0:
                return index
    raise SqlError("unbalanced parentheses")


def _select_end(tokens, start):
    """Index just after the select statement beginning at `start`: the closing
    parenthesis that encloses it, a UNION at its own depth, or the end."""
    depth = 0
    for index in range(start, len(tokens)):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            if depth == 0:
                return index
            depth -= 1
        elif depth == 0 and (token.is_word("UNION", "INTERSECT", "EXCEPT", "MINUS")
                             or (token.kind == "op" and token.text == ";")):
            return index
    return len(tokens)


def _add_limits(tokens, limits):
    # Insert from the back so that earlier positions stay valid.
    for position, count in sorted(limits, key=lambda item: item[0], reverse=True):
        tokens[position:position] = [Token("ws", " "), Token("word", "LIMIT"), Token("ws", " "),
                                     Token("number", str(count)), Token("ws", " ")]
    return tokens


def _rewrite_top(tokens):
    limits = []
    index = 0
    while index < len(tokens):
        if tokens[index].is_word("SELECT"):
            after = _significant(tokens, index, 1)
            if after < len(tokens) and tokens[after].is_word("DISTINCT", "ALL"):
                after = _significant(tokens, after, 1)
            if after < len(tokens) and tokens[after].is_word("TOP"):
                count_index = _significant(tokens, after, 1)
                count = tokens[count_index].text
                if tokens[count_index].kind == "op" and count == "(":
                    close = _matching_paren(tokens, count_index)
                    count = "".join(t.text for t in tokens[count_index + 1:close]).strip()
                    count_index = close
                if not count.isdigit():
                    _not_held("TOP with a count that is no constant")
                for k in range(after, count_index + 1):
                    tokens[k] = Token("ws", " ")
                limits.append((_select_end(tokens, index), int(count)))
        index += 1
    return _add_limits(tokens, limits)


def _rownum_alone_in_its_where(tokens, index, value_index):
    """A ROWNUM limit is the select's only where it is one term of its WHERE's
    ANDs: under OR or NOT Oracle numbers other rows, which is not held."""
    depth = 0
    for at in range(index - 1, -1, -1):
        text = tokens[at].text
        if text == ")":
            depth += 1
        elif text == "(":
            if depth == 0:
                _not_held("ROWNUM within parentheses of a condition")
            depth -= 1
        elif depth == 0 and tokens[at].is_word("WHERE"):
            break
        elif depth == 0 and tokens[at].is_word("OR", "NOT"):
            _not_held("ROWNUM under %s" % text.upper())
    depth = 0
    for at in range(value_index + 1, len(tokens)):
        text = tokens[at].text
        if text == "(":
            depth += 1
        elif text == ")":
            if depth == 0:
                return
            depth -= 1
        elif depth == 0 and tokens[at].is_word("GROUP", "ORDER", "UNION", "INTERSECT", "MINUS", "HAVING"):
            return
        elif depth == 0 and tokens[at].is_word("OR"):
            _not_held("ROWNUM under OR")


def _rewrite_rownum(tokens):
    limits = []
    for index, token in enumerate(tokens):
        if not token.is_word("ROWNUM"):
            continue
        op_index = _significant(tokens, index, 1)
        value_index = _significant(tokens, op_index, 1)
        if value_index >= len(tokens) or tokens[value_index].kind != "number" or \
                tokens[op_index].text not in ("=", "<", "<=", ">", ">=", "<>", "!=", "^="):
            # Selected, sorted by or written after what it is compared with, ROWNUM is not held.
            _not_held("ROWNUM other than ROWNUM compared with a number after it")
        _rownum_alone_in_its_where(tokens, index, value_index)
        op = tokens[op_index].text
        value = decimal.Decimal(tokens[value_index].text)
        # ROWNUM counts the rows as they are kept: a first row that fails
        # "ROWNUM > 1" is not kept, so no row ever is. A limit may have a fraction.
        count = {"=": 1 if value == 1 else 0, "<=": math.floor(value), "<": math.ceil(value) - 1,
                 ">": None if value < 1 else 0, ">=": None if value <= 1 else 0}.get(op, -1)
        if count == -1:
            _not_held("ROWNUM %s %s" % (op, value))
        if count is None:
            tokens[index] = Token("number", "1")
            tokens[op_index] = Token("op", "=")
            tokens[value_index] = Token("number", "1")
            continue
        tokens[index] = Token("number", "1")
        tokens[op_index] = Token("op", "=")
        tokens[value_index] = Token("number", "1")
        # The limit belongs to the select that owns this WHERE.
        depth = 0
        start = 0
        for back in range(index, -1, -1):
            t = tokens[back]
            if t.kind == "op" and t.text == ")":
                depth += 1
            elif t.kind == "op" and t.text == "(":
                depth -= 1
            elif depth <= 0 and t.is_word("SELECT"):
                start = back
                break
        end = _select_end(tokens, start)
        depth = 0
        for at in range(start, end):
            depth += tokens[at].text == "("
            depth -= tokens[at].text == ")"
            if depth == 0 and tokens[at].is_word("ORDER"):
                # Oracle numbers the rows as it reads them, before they are sorted: which come first is the
                # order of its storage, which the service does not hold.
                _not_held("ROWNUM in a select that sorts its rows (numbered before they are sorted)")
        limits.append((end, count))
    return _add_limits(tokens, limits)


def _as_decimal(operand):
    """An operand of number literals alone (no float's E) is a decimal, exact
    in SQL Server (4.35 * 100 is 435, not a double's 434.99...): computed here
    as a double, it is taken as its 15 significant digits."""
    if all(token.kind in ("ws", "comment") or (token.kind == "number" and "e" not in token.text.lower())
           or token.text in ("(", ")", "+", "-", "*", "/") for token in operand):
        return [Token("word", "KV_DECIMAL"), Token("op", "(")] + operand + [Token("op", ")")]
    return operand


def _rewrite_function_keyword_args(tokens):
    """CONVERT(type, x[, style]) -> KV_CONVERT('type', x, style); the date part
    of DATEDIFF/DATEADD becomes a text so SQLite does not take it for a column."""
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.is_word("CONVERT", "TRY_CONVERT", "DATEDIFF", "DATEADD", "DATEPART", "DATENAME"):
            open_index = _significant(tokens, index, 1)
            if open_index < len(tokens) and tokens[open_index].text == "(":
                first = _significant(tokens, open_index, 1)
                end = first
                depth = 0
                while end < len(tokens):
                    t = tokens[end]
                    if t.text == "(":
                        depth += 1
                    elif t.text == ")":
                        if depth == 0:
                            break
                        depth -= 1
                    elif t.text == "," and depth == 0:
                        break
                    end += 1
                argument = "".join(t.text for t in tokens[first:end]).strip()
                if token.is_word("CONVERT", "TRY_CONVERT") and _NUMERIC_TYPE.match(argument) and end < len(tokens) \
                        and tokens[end].text == ",":
                    value_end = end + 1
                    depth = 0
                    while value_end < len(tokens) and not (depth == 0 and tokens[value_end].text in (",", ")")):
                        depth += (tokens[value_end].text == "(") - (tokens[value_end].text == ")")
                        value_end += 1
                    tokens[end + 1:value_end] = _as_decimal(tokens[end + 1:value_end])
                tokens[first:end] = [Token("string", "'" + argument.replace("'", "''") + "'")]
                if token.is_word("CONVERT", "TRY_CONVERT"):
                    tokens[index] = Token("word", "KV_" + token.text.upper())
        index += 1
    return tokens


def _is_operand_end(token):
    return token.kind in ("string", "number", "word", "quoted") or token.text == ")"


def _called_around(tokens, spans, function):
    """The tokens with each span (first, last) of them made the argument of
    `function`; spans may nest or share an end."""
    starts = {}
    ends = {}
    for first, last in spans:
        starts[first] = starts.get(first, 0) + 1
        ends[last] = ends.get(last, 0) + 1
    out = []
    for index, token in enumerate(tokens):
        out.extend([Token("word", function), Token("op", "(")] * starts.get(index, 0))
        out.append(token)
        out.extend([Token("op", ")")] * ends.get(index, 0))
    return out


def _collate_joined_texts(tokens):
    """SQL Server's texts joined with '+' (the typing wrote those '+' as
    '||') are compared, sorted and grouped under the server's collation, as
    their parts are (SQLite would take the joined text byte by byte when no
    part carries one of its own)."""
    # Group the operators by (paren depth, expression run); a run is broken by
    # commas, keywords and comparison operators at its own depth.
    depth = 0
    runs = {}
    counter = 0
    current = {}
    breakers = {"SELECT", "FROM", "WHERE", "AND", "OR", "ON", "AS", "WHEN", "THEN", "ELSE",
                "END", "SET", "VALUES", "BY", "HAVING", "IN", "LIKE", "NOT", "IS", "JOIN",
                "UNION", "CASE"}
    for index, token in enumerate(tokens):
        if token.kind == "op" and token.text == "(":
            depth += 1
            current[depth] = None
            continue
        if token.kind == "op" and token.text == ")":
            current.pop(depth, None)
            depth -= 1
            continue
        if token.kind in ("ws", "comment"):
            continue
        if (token.kind == "op" and token.text in (",", "=", "<", ">", "<=", ">=", "<>", "!=", ";")) \
                or (token.kind == "word" and token.text.upper() in breakers):
            current[depth] = None
            continue
        if current.get(depth) is None:
            counter += 1
            current[depth] = counter
        run = runs.setdefault(current[depth], {"operators": [], "joined": False})
        if token.kind == "op" and token.text in ("+", "-", "*", "/", "%", "||"):
            run["operators"].append(index)
            run["joined"] = run["joined"] or token.text == "||"
    joined_ends = set()
    for run in runs.values():
        if run["joined"]:
            end = _operand_end(tokens, max(run["operators"]))
            if end is not None:
                joined_ends.add(end)
    if not joined_ends:
        return tokens
    out = []
    for index, token in enumerate(tokens):
        out.append(token)
        if index in joined_ends:
            out.extend([Token("ws", " "), Token("word", "COLLATE"), Token("ws", " "), Token("word", "KV_CI")])
    return out


def _operand_end(tokens, operator):
    """The index of the last token of the operand after `operator`: a
    literal, a (dotted) name, a call or a parenthesis; None for another."""
    index = _significant(tokens, operator, 1)
    if index >= len(tokens):
        return None
    token = tokens[index]
    if token.text == "(":
        return _matching_paren(tokens, index)
    if token.kind in ("string", "number", "quoted"):
        return index
    if token.kind != "word" or token.is_word("CASE", "NOT", "NULL", "SELECT"):
        return None
    while True:
        after = _significant(tokens, index, 1)
        if after < len(tokens) and tokens[after].text == "(":
            return _matching_paren(tokens, after)
        name = _significant(tokens, after, 1)
        if after < len(tokens) and tokens[after].text == "." and name < len(tokens) and tokens[name].kind in ("word", "quoted"):
            index = name
            continue
        return index


_DATE_LITERAL = re.compile(r"^'(\d{1,2}[-/]\d{1,2}[-/]\d{4}|\d{4}-\d{2}-\d{2})( \d{1,2}:\d{2}(:\d{2})?)?'$")


def _rewrite_date_literals(tokens):
    """SQL Server compares date columns with date texts such as '03-05-2007';
    in conditions those texts become the stored Julian numbers."""
    in_condition = False
    previous = None
    for index, token in enumerate(tokens):
        if token.kind in ("ws", "comment"):
            continue
        if token.is_word("WHERE", "ON", "HAVING", "WHEN"):
            in_condition = True
        elif token.is_word("SET", "VALUES", "SELECT", "GROUP", "ORDER"):
            in_condition = False
        elif in_condition and token.kind == "string" and previous is not None and (
                (previous.kind == "op" and previous.text in ("=", "<", ">", "<=", ">=", "<>", "!="))
                or previous.is_word("BETWEEN", "AND")):
            if _DATE_LITERAL.match(token.text):
                moment = parse_date_text(token.text[1:-1])
                if moment is not None:
                    tokens[index] = Token("number", repr(julian_from_datetime(moment)))
        previous = token
    return tokens


_COMPARISONS = ("=", "<", ">", "<=", ">=", "<>", "!=")


def _is_comparison(token):
    return token.kind == "op" and token.text in _COMPARISONS


def _between_pending(tokens, index):
    """True when the AND at `index` closes a BETWEEN of its own depth."""
    depth = 0
    back = index - 1
    while back >= 0:
        token = tokens[back]
        if token.text == ")":
            depth += 1
        elif token.text == "(":
            if depth == 0:
                return False
            depth -= 1
        elif depth == 0:
            if token.is_word("BETWEEN"):
                return True
            if token.is_word("AND", "OR", "WHERE", "ON", "SELECT"):
                return False
        back -= 1
    return False


def _rewrite_text_date_comparisons(tokens):
    """SQL Server reads a date text such as CONVERT(varchar(10), GETDATE()+1, 101)
    as a date when it is compared with a date; SQLite would compare a number
    with a text. Such a styled CONVERT beside a comparison becomes a date again."""
    spans = []
    for index, token in enumerate(tokens):
        if not token.is_word("CONVERT"):
            continue
        open_index = _significant(tokens, index, 1)
        if open_index >= len(tokens) or tokens[open_index].text != "(":
            continue
        close = _matching_paren(tokens, open_index)
        depth = 0
        commas = []
        for k in range(open_index + 1, close):
            if tokens[k].text == "(":
                depth += 1
            elif tokens[k].text == ")":
                depth -= 1
            elif tokens[k].text == "," and depth == 0:
                commas.append(k)
        if len(commas) != 2:
            continue
        kind = "".join(t.text for t in tokens[open_index + 1:commas[0]]).strip().lower()
        if not kind.startswith(("varchar", "nvarchar", "char", "nchar")):
            continue
        before = _significant(tokens, index, -1)
        after = _significant(tokens, close, 1)
        previous = tokens[before] if before >= 0 else None
        following = tokens[after] if after < len(tokens) else None
        compared = (previous is not None and (_is_comparison(previous) or previous.is_word("BETWEEN") or
                                              (previous.is_word("AND") and _between_pending(tokens, before)))) or \
                   (following is not None and (_is_comparison(following) or following.is_word("BETWEEN")))
        if compared:
            style = "".join(t.text for t in tokens[commas[1] + 1:close]).strip()
            spans.append((index, close, style))
    for start, end, style in sorted(spans, reverse=True):
        tokens[end + 1:end + 1] = [Token("op", ","), Token("number", style), Token("op", ")")]
        tokens[start:start] = [Token("word", "CONVERT"), Token("op", "("), Token("word", "datetime"), Token("op", ",")]
    return tokens


def _rewrite_xor(tokens):
    """SQL Server's a ^ b on flags; SQLite has no such operator."""
    def operand(index, step):
        # A dotted name such as N.QuoteFlag, walked from its end or its start.
        end = index
        probe = index
        while True:
            nxt = _significant(tokens, probe, step)
            if not (0 <= nxt < len(tokens) and tokens[nxt].text == "."):
                break
            name = _significant(tokens, nxt, step)
            if not (0 <= name < len(tokens) and tokens[name].kind == "word"):
                break
            probe = name
        return (probe, end) if step < 0 else (end, probe)

    index = 0
    while index < len(tokens):
        if tokens[index].kind == "op" and tokens[index].text == "^":
            left_end = _significant(tokens, index, -1)
            right_start = _significant(tokens, index, 1)
            if 0 <= left_end and right_start < len(tokens) and tokens[left_end].kind in ("word", "number") \
                    and tokens[right_start].kind in ("word", "number"):
                left_start, _ = operand(left_end, -1)
                _, right_end = operand(right_start, 1)
                left = "".join(t.text for t in tokens[left_start:left_end + 1])
                right = "".join(t.text for t in tokens[right_start:right_end + 1])
                tokens[left_start:right_end + 1] = [Token("word", "KV_XOR(%s, %s)" % (left, right))]
                index = left_start
        index += 1
    return tokens


def _rewrite_offset_fetch(tokens):
    """OFFSET n ROWS [FETCH FIRST|NEXT m ROWS ONLY] (both databases), and
    Oracle's FETCH without OFFSET, as SQLite's LIMIT m OFFSET n."""
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.is_word("OFFSET", "FETCH"):
            offset = None
            position = index
            if token.is_word("OFFSET"):
                number = _significant(tokens, position, 1)
                rows = _significant(tokens, number, 1)
                if not (rows < len(tokens) and tokens[rows].is_word("ROW", "ROWS")):
                    index += 1
                    continue
                offset = tokens[number].text
                position = _significant(tokens, rows, 1)
            limit = "-1"
            end = position
            if position < len(tokens) and tokens[position].is_word("FETCH"):
                words = []
                probe = position
                while True:
                    probe = _significant(tokens, probe, 1)
                    if probe >= len(tokens):
                        break
                    words.append(tokens[probe])
                    if tokens[probe].is_word("ONLY", "TIES"):
                        break
                numbers = [t.text for t in words if t.kind == "number"]
                limit = numbers[0] if numbers else "1"
                end = probe + 1
            elif offset is None:
                index += 1
                continue
            replacement = [Token("word", "LIMIT"), Token("ws", " "), Token("number", limit)]
            if offset is not None:
                replacement += [Token("ws", " "), Token("word", "OFFSET"), Token("ws", " "), Token("number", offset)]
            tokens[index:end] = replacement + [Token("ws", " ")]
            index += len(replacement)
        index += 1
    return tokens


def _collate_literals(tokens):
    """SQL Server compares a text literal, and what it is joined into, under
    the server's collation, as it does a column; SQLite would compare it byte
    by byte."""
    out = []
    for index, token in enumerate(tokens):
        out.append(token)
        if token.kind == "string":
            before = _significant(tokens, index, -1)
            if not (before >= 0 and tokens[before].is_word("AS")):  # an alias written as a text
                out.extend([Token("ws", " "), Token("word", "COLLATE"), Token("ws", " "), Token("word", "KV_CI"),
                            Token("ws", " ")])
    return out


# SQL Server functions whose value may be a text.
_TEXT_RESULTS = frozenset("""
    UPPER LOWER LTRIM RTRIM SUBSTRING REPLACE STUFF REPLICATE REVERSE SPACE STR CHAR NCHAR CONCAT FORMAT QUOTENAME
    DATENAME KV_LEFT KV_RIGHT KV_ISNULL COALESCE NULLIF IIF CHOOSE MIN MAX CONVERT CAST
""".split())


def _collate_expressions(tokens):
    """SQL Server compares, sorts, groups and takes the least or greatest of
    a computed text under the server's collation too (RTRIM(a) = RTRIM(b),
    ORDER BY UPPER(x), MAX(REPLACE(...))); SQLite would compare it byte by
    byte. Every call that may give a text, and every CASE, gets it."""
    matches = _paren_matches(tokens)
    ends = []
    for index, token in enumerate(tokens):
        if token.kind != "word":
            continue
        if token.text.upper() in _TEXT_RESULTS:
            opened = _significant(tokens, index, 1)
            if not (opened < len(tokens) and tokens[opened].text == "(" and opened in matches):
                continue
            before = _significant(tokens, index, -1)
            if before >= 0 and tokens[before].is_word("AS"):
                continue  # a type: CAST(x AS char(10))
            close = matches[opened]
            after = _significant(tokens, close, 1)
            if after < len(tokens) and tokens[after].is_word("OVER"):
                continue
            ends.append(close)
        elif token.is_word("END"):
            ends.append(index)
    for end in sorted(ends, reverse=True):
        tokens[end + 1:end + 1] = [Token("ws", " "), Token("word", "COLLATE"), Token("ws", " "), Token("word", "KV_CI"),
                                   Token("ws", " ")]
    return tokens


def _unqualified_set(tokens):
    """UPDATE ... SET t.COLUMN = ...: both databases take the target's name
    or alias before a column it sets, SQLite only the column."""
    first = _significant(tokens, -1, 1)
    if first >= len(tokens) or not tokens[first].is_word("UPDATE"):
        return tokens
    out = []
    depth = 0
    in_set = expect = False
    listed = None  # the depth of a parenthesised column list: SET (A, B) = (SELECT ...)
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.kind in ("ws", "comment"):
            out.append(token)
            index += 1
            continue
        if expect and token.kind in ("word", "quoted"):
            dot = _significant(tokens, index, 1)
            if dot < len(tokens) and tokens[dot].text == ".":
                index = _significant(tokens, dot, 1)
                expect = False
                continue
        opens_list = expect and token.text == "("
        expect = False
        if token.text == "(":
            depth += 1
            if opens_list:
                listed, expect = depth, True
        elif token.text == ")":
            if depth == listed:
                listed = None
            depth -= 1
        elif listed is not None and depth == listed and token.text == ",":
            expect = True
        elif depth == 0 and token.is_word("SET"):
            in_set = expect = True
        elif depth == 0 and token.is_word("WHERE", "FROM"):
            in_set = False
        elif depth == 0 and in_set and token.text == ",":
            expect = True
        out.append(token)
        index += 1
    return out


def _strip_default_schema(tokens):
    """dbo.TABLE and dbo.TABLE.COLUMN: the default schema, where every table
    of the service lives."""
    out = []
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if (token.is_word("DBO") or (token.kind == "quoted" and token.text[1:-1].upper() == "DBO")) and \
                index + 1 < len(tokens) and tokens[index + 1].text == "." and \
                not (out and out[-1].text == "."):
            index += 2
            continue
        out.append(token)
        index += 1
    return out


def _rewrite_delete_without_from(tokens):
    """DELETE <table> WHERE ...: both databases take FROM as optional, SQLite needs it."""
    first = _significant(tokens, -1, 1)
    if first < len(tokens) and tokens[first].is_word("DELETE"):
        table = _significant(tokens, first, 1)
        if table < len(tokens) and tokens[table].kind == "word" and not tokens[table].is_word("FROM"):
            return tokens[:table] + [Token("word", "FROM"), Token("ws", " ")] + tokens[table:]
    return tokens


def _case_end(tokens, case_index):
    """The index of the END that closes the CASE at `case_index`."""
    depth = 0
    for index in range(case_index, len(tokens)):
        if tokens[index].is_word("CASE"):
            depth += 1
        elif tokens[index].is_word("END"):
            depth -= 1
            if depth == 0:
                return index
    raise SqlError("ORA-00905: missing keyword (CASE without END)")


def _case_start(tokens, end_index):
    depth = 0
    for index in range(end_index, -1, -1):
        if tokens[index].is_word("END"):
            depth += 1
        elif tokens[index].is_word("CASE"):
            depth -= 1
            if depth == 0:
                return index
    raise SqlError("ORA-00936: missing expression (END without CASE)")


# Words after which a - is a sign, not a subtraction.
_NOT_OPERAND_ENDS = ("SELECT", "WHERE", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "BY", "IN", "IS", "LIKE",
                     "BETWEEN", "ON", "HAVING", "RETURN", "DISTINCT", "ALL", "SET", "VALUES")


def _rewrite_oracle_concat(tokens):
    """Oracle's '||' takes NULL as an empty text, SQLite's gives NULL: each
    operand that may be NULL (a column, a call, a CASE, a parenthesised
    expression) joined by '||' reads as IFNULL(x, '')."""
    spans = set()
    matches = None

    def dotted_start(index):
        while True:
            dot = _significant(tokens, index, -1)
            name = _significant(tokens, dot, -1)
            if 0 <= name and tokens[dot].text == "." and tokens[name].kind == "word":
                index = name
            else:
                return index

    def operand_after(index):
        if tokens[index].is_word("CASE"):
            return index, _case_end(tokens, index)
        if tokens[index].text == "(":
            return index, matches[index]
        if tokens[index].kind == "number":
            return index, index  # written as Oracle writes a number as a text
        if tokens[index].kind != "word":
            return None
        end = index
        while True:
            dot = _significant(tokens, end, 1)
            name = _significant(tokens, dot, 1)
            if name < len(tokens) and tokens[dot].text == "." and tokens[name].kind == "word":
                end = name
            else:
                break
        call = _significant(tokens, end, 1)
        if call < len(tokens) and tokens[call].text == "(":
            end = matches[call]
        return index, end

    def operand_before(index):
        if tokens[index].is_word("END"):
            return _case_start(tokens, index), index
        if tokens[index].text == ")":
            opening = matches[index]
            name = _significant(tokens, opening, -1)
            if 0 <= name and tokens[name].kind == "word" and not tokens[name].is_word(*_NOT_CALLS):
                return dotted_start(name), index
            return opening, index
        if tokens[index].kind == "number":
            return index, index
        if tokens[index].kind != "word":
            return None
        return dotted_start(index), index

    def product(span, step):
        # Oracle's || binds as + and - do, SQLite's before every operator:
        # a product or quotient beside it is its operand whole.
        while span is not None:
            operator = _significant(tokens, span[1] if step > 0 else span[0], step)
            if not 0 <= operator < len(tokens) or tokens[operator].text not in ("*", "/", "* 1.0 /"):
                return span
            beside = _significant(tokens, operator, step)
            if not 0 <= beside < len(tokens):
                return span
            other = operand_after(beside) if step > 0 else operand_before(beside)
            if other is None:
                return None
            span = (span[0], other[1]) if step > 0 else (other[0], span[1])
        return span

    for index, token in enumerate(tokens):
        if token.kind != "op" or token.text != "||":
            continue
        if matches is None:
            matches = _paren_matches(tokens)
        before = _significant(tokens, index, -1)
        after = _significant(tokens, index, 1)
        for span, step in (((operand_before(before) if before >= 0 else None), -1),
                           ((operand_after(after) if after < len(tokens) else None), 1)):
            span = product(span, step)
            if span is None:
                continue
            beyond = _significant(tokens, span[1] if step > 0 else span[0], step)
            if 0 <= beyond < len(tokens) and tokens[beyond].text in ("+", "-") and (
                    step > 0 or _significant(tokens, beyond, -1) >= 0 and
                    _is_operand_end(tokens[_significant(tokens, beyond, -1)]) and
                    not tokens[_significant(tokens, beyond, -1)].is_word(*_NOT_OPERAND_ENDS)):
                raise SqlError(kvheld.NOT_HELD + "|| beside + or - (taken left to right, as one level)")
            spans.add(span)
    if not spans:
        return tokens
    return _called_around(tokens, spans, "KV_CONCAT_PART")


def _fn_concat_part(value):
    """An operand of Oracle's '||': NULL is an empty text, and a date the
    text of the default format DD-MON-RR."""
    if value is None:
        return ""
    if isinstance(value, (int, float)):
        return _oracle_text_of(value)
    return value


# ---------------------------------------------------------------- Oracle's (+) outer joins

_CLAUSE_ENDS = ("WHERE", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "INTERSECT", "MINUS",
                "EXCEPT")


def _owning_select(tokens, index):
    """The index of the SELECT whose own clauses hold the token at `index`."""
    depth = 0
    for back in range(index, -1, -1):
        token = tokens[back]
        if token.kind == "op" and token.text == ")":
            depth += 1
        elif token.kind == "op" and token.text == "(":
            depth -= 1
        elif depth <= 0 and token.is_word("SELECT"):
            return back
    return None


def _block_clauses(tokens, start, end):
    """The indexes of the depth-0 clause words of the select [start, end):
    a dict of FROM, WHERE and the word that ends the WHERE (its index), each
    when present."""
    found = {}
    depth = 0
    for index in range(start + 1, end):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and token.kind == "word":
            word = token.text.upper()
            if word == "FROM" and "FROM" not in found:
                found["FROM"] = index
            elif word == "WHERE" and "FROM" in found and "WHERE" not in found:
                found["WHERE"] = index
            elif word in _CLAUSE_ENDS and word != "WHERE" and "FROM" in found and "END" not in found:
                found["END"] = index
    return found


def _split_depth0(tokens, start, end, is_separator):
    """The parts of tokens[start:end] between depth-0 separators, as (start, end) pairs."""
    parts = []
    depth = 0
    part_start = start
    for index in range(start, end):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and is_separator(index):
            parts.append((part_start, index))
            part_start = index + 1
    parts.append((part_start, end))
    return parts


def _significant_range(tokens, start, end):
    return [index for index in range(start, end) if tokens[index].kind not in ("ws", "comment")]


def _from_item_alias(tokens, start, end):
    """The name a FROM item is known by: its alias, else its table's name."""
    significant = _significant_range(tokens, start, end)
    if not significant:
        raise SqlError("ORA-00903: invalid table name")
    last = tokens[significant[-1]]
    if last.kind in ("word", "quoted"):
        return last.text.strip('"').upper()
    return None


def _conjunct_parts(tokens, start, end):
    """A WHERE clause's depth-0 AND-joined conditions; the AND of a BETWEEN stays inside."""
    pending_between = [False]

    def separator(index):
        token = tokens[index]
        if token.is_word("BETWEEN"):
            pending_between[0] = True
        elif token.is_word("AND"):
            if pending_between[0]:
                pending_between[0] = False
                return False
            return True
        return False

    return _split_depth0(tokens, start, end, separator)


def _outer_join_conjunct(tokens, start, end):
    """(the alias marked with (+) or None, the aliases the condition names) of
    one condition; what Oracle refuses raises."""
    marked = set()
    named = set()
    depth = 0
    sub_depths = []  # depths of parentheses that open a sub-select
    has_or = False
    for index in range(start, end):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
            after = _significant(tokens, index, 1)
            if after < end and tokens[after].is_word("SELECT"):
                sub_depths.append(depth)
            continue
        if token.kind == "op" and token.text == ")":
            if sub_depths and sub_depths[-1] == depth:
                sub_depths.pop()
            depth -= 1
            continue
        if sub_depths:
            continue
        if token.is_word("OR"):
            has_or = True
        elif token.kind == "op" and token.text == "(+)":
            column = _significant(tokens, index, -1)
            dot = _significant(tokens, column, -1)
            qualifier = _significant(tokens, dot, -1)
            if column < start or tokens[column].kind not in ("word", "quoted"):
                raise SqlError("ORA-00936: missing expression before (+)")
            if dot < start or tokens[dot].text != "." or qualifier < start:
                _not_held("(+) after a column not named with its table: %s" % tokens[column].text)
            marked.add(tokens[qualifier].text.strip('"').upper())
        elif token.kind == "op" and token.text == ".":
            qualifier = _significant(tokens, index, -1)
            if qualifier >= start and tokens[qualifier].kind in ("word", "quoted"):
                named.add(tokens[qualifier].text.strip('"').upper())
    if not marked:
        return None, named
    if has_or:
        raise SqlError("ORA-01719: outer join operator (+) not allowed in operand of OR or IN")
    if len(marked) > 1:
        raise SqlError("ORA-01468: a predicate may reference only one outer-joined table")
    return marked.pop(), named


def _rewrite_one_outer_join_block(tokens, start):
    """The select at `start` with its (+) conditions turned into LEFT JOINs:
    the tables not outer-joined first, as they were listed, then each
    outer-joined table (after the ones its conditions name) with its
    conditions, the (+) marks dropped, as the ON of its LEFT JOIN."""
    end = _select_end(tokens, start)
    clauses = _block_clauses(tokens, start, end)
    if "FROM" not in clauses or "WHERE" not in clauses:
        raise SqlError("ORA-00936: (+) outside a WHERE clause")
    from_index, where_index = clauses["FROM"], clauses["WHERE"]
    where_end = clauses.get("END", end)
    if clauses.get("END", end) < where_index:
        raise SqlError("ORA-00933: SQL command not properly ended")
    items = _split_depth0(tokens, from_index + 1, where_index, lambda i: tokens[i].text == ",")
    aliases = []
    for item_start, item_end in items:
        for index in _significant_range(tokens, item_start, item_end):
            if tokens[index].is_word("JOIN"):
                raise SqlError("ORA-25156: old style outer join (+) cannot be used with ANSI joins")
        aliases.append(_from_item_alias(tokens, item_start, item_end))
    on_conditions = {}
    kept = []
    depends = {}
    for part_start, part_end in _conjunct_parts(tokens, where_index + 1, where_end):
        marked, named = _outer_join_conjunct(tokens, part_start, part_end)
        if marked is None:
            kept.append((part_start, part_end))
            continue
        if marked not in aliases:
            raise SqlError("ORA-00904: %s: invalid identifier" % marked)
        condition = [t for t in tokens[part_start:part_end] if not (t.kind == "op" and t.text == "(+)")]
        on_conditions.setdefault(marked, []).append(condition)
        depends.setdefault(marked, set()).update(name for name in named if name != marked and name in aliases)
    optional = [alias for alias in aliases if alias in on_conditions]
    fixed = [index for index, alias in enumerate(aliases) if alias not in on_conditions]
    if not fixed:
        raise SqlError("ORA-01416: two tables cannot be outer-joined to each other")
    # Each outer-joined table after the outer-joined tables its conditions name.
    ordered = []
    placed = set()
    while len(ordered) < len(optional):
        ready = [alias for alias in optional if alias not in placed and
                 all(dep in placed or dep not in on_conditions for dep in depends[alias])]
        if not ready:
            raise SqlError("ORA-01416: two tables cannot be outer-joined to each other")
        ordered.append(ready[0])
        placed.add(ready[0])
    out = list(tokens[:from_index + 1])
    for position, index in enumerate(fixed):
        if position:
            out.extend([Token("op", ","), Token("ws", " ")])
        out.extend(tokens[items[index][0]:items[index][1]])
    for alias in ordered:
        item_start, item_end = items[aliases.index(alias)]
        out.extend([Token("ws", " "), Token("word", "LEFT"), Token("ws", " "), Token("word", "JOIN"), Token("ws", " ")])
        out.extend(tokens[item_start:item_end])
        out.extend([Token("ws", " "), Token("word", "ON"), Token("ws", " ")])
        for position, condition in enumerate(on_conditions[alias]):
            if position:
                out.extend([Token("ws", " "), Token("word", "AND"), Token("ws", " ")])
            out.append(Token("op", "("))
            out.extend(condition)
            out.append(Token("op", ")"))
    out.extend([Token("ws", " "), Token("word", "WHERE"), Token("ws", " ")])
    if not kept:
        out.append(Token("number", "1=1"))
    for position, (part_start, part_end) in enumerate(kept):
        if position:
            out.extend([Token("ws", " "), Token("word", "AND"), Token("ws", " ")])
        out.extend(tokens[part_start:part_end])
    out.append(Token("ws", " "))
    out.extend(tokens[where_end:])
    return out


def _rewrite_outer_joins(tokens):
    """Oracle's old outer join: a (+) after a column of a WHERE condition makes
    that column's table the optional side of an outer join."""
    while True:
        marker = next((index for index, token in enumerate(tokens)
                       if token.kind == "op" and token.text == "(+)"), None)
        if marker is None:
            return tokens
        start = _owning_select(tokens, marker)
        if start is None:
            raise SqlError("ORA-00936: (+) outside a select")
        tokens = _rewrite_one_outer_join_block(tokens, start)


# ---------------------------------------------------------------- what each database refuses

# Words a parenthesis may follow that call nothing.
_NOT_CALLS = frozenset("""
    ALL AND ANY AS BETWEEN BY CASE DISTINCT ELSE END EXISTS FROM HAVING IN INTO IS JOIN LIKE NOT ON OR OVER
    SELECT SET SOME THEN UNION USING VALUES WHEN WHERE WITH TOP INTERSECT EXCEPT MINUS RETURN EXEC EXECUTE
    VARCHAR NVARCHAR VARCHAR2 NVARCHAR2 NCHAR DECIMAL NUMERIC NUMBER FLOAT VARBINARY DATETIME2 TIMESTAMP RAW
    PARTITION
""".split())


def _paren_matches(tokens):
    """{index of each parenthesis: index of its partner}."""
    matches = {}
    opened = []
    for index, token in enumerate(tokens):
        if token.kind == "op":
            if token.text == "(":
                opened.append(index)
            elif token.text == ")" and opened:
                partner = opened.pop()
                matches[partner] = index
                matches[index] = partner
    return matches


_TABLE_HINTS = ("NOLOCK", "UPDLOCK", "HOLDLOCK", "ROWLOCK", "READPAST", "READCOMMITTED", "SERIALIZABLE")


def _table_hint_end(tokens, open_index):
    """The index of the ")" that closes a list of table hints opened at
    `open_index`; None when the parentheses hold anything else."""
    if open_index >= len(tokens) or tokens[open_index].text != "(":
        return None
    index = _significant(tokens, open_index, 1)
    while index < len(tokens) and tokens[index].is_word(*_TABLE_HINTS):
        after = _significant(tokens, index, 1)
        if after < len(tokens) and tokens[after].text == ")":
            return after
        if after >= len(tokens) or tokens[after].text != ",":
            return None
        index = _significant(tokens, after, 1)
    return None


_ORDER_ENDS = ("UNION", "INTERSECT", "EXCEPT", "MINUS", "FOR", "FETCH", "OFFSET", "LIMIT")


def _oracle_null_order(tokens):
    """Oracle sorts NULL after every value ascending and before them
    descending (SQLite, like SQL Server, the other way round): each ORDER BY
    item that names no NULLS order gets Oracle's."""
    inserts = []
    for index, token in enumerate(tokens):
        if not token.is_word("ORDER"):
            continue
        by = _significant(tokens, index, 1)
        if not (by < len(tokens) and tokens[by].is_word("BY")):
            continue
        depth = 0
        item_last = None
        item_has_nulls = False
        position = by + 1
        while True:
            token = tokens[position] if position < len(tokens) else None
            ends = token is None or (depth == 0 and (
                (token.kind == "op" and token.text in (")", ";", ",")) or token.is_word(*_ORDER_ENDS)))
            if ends:
                if item_last is not None and not item_has_nulls:
                    last = tokens[item_last]
                    inserts.append((item_last + 1, "FIRST" if last.is_word("DESC") else "LAST"))
                if token is None or token.text != ",":
                    break
                item_last = None
                item_has_nulls = False
            elif token.kind not in ("ws", "comment"):
                if token.kind == "op" and token.text == "(":
                    depth += 1
                elif token.kind == "op" and token.text == ")":
                    depth -= 1
                if token.is_word("NULLS") and depth == 0:
                    item_has_nulls = True
                item_last = position
            position += 1
    for position, where in sorted(inserts, reverse=True):
        tokens[position:position] = [Token("ws", " "), Token("word", "NULLS"), Token("ws", " "), Token("word", where)]
    return tokens


def _strip_for_update(tokens):
    """SELECT ... FOR UPDATE [OF ...] [NOWAIT | WAIT n | SKIP LOCKED]: the
    rows are read as they are. SQLite runs one statement at a time and the
    service is its only writer, so no other writer can change them before
    this session writes: the lock holds already."""
    depth = 0
    for index, token in enumerate(tokens):
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and token.is_word("FOR"):
            after = _significant(tokens, index, 1)
            if after < len(tokens) and tokens[after].is_word("UPDATE"):
                end = index
                while end < len(tokens) and not (tokens[end].kind == "op" and tokens[end].text == ";"):
                    end += 1
                return tokens[:index] + tokens[end:]
    return tokens


def _clause_word(tokens, start, words):
    """The index of the first of `words` at the depth of `start`, or len(tokens)."""
    depth = 0
    for index in range(start, len(tokens)):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and token.is_word(*words):
            return index
    return len(tokens)


def _unqualify_set_targets(tokens, start, end):
    """SET q.COL = ...: the written column named without its table, as SQLite needs it."""
    depth = 0
    index = start
    expect_target = True
    while index < end:
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and token.kind == "op" and token.text == ",":
            expect_target = True
        elif expect_target and token.kind in ("word", "quoted"):
            dot = _significant(tokens, index, 1)
            column = _significant(tokens, dot, 1)
            if dot < end and tokens[dot].text == "." and column < end and tokens[column].kind in ("word", "quoted"):
                for place in range(index, column):
                    tokens[place] = Token("ws", "")
            expect_target = False
        index += 1
    return tokens


def _from_table_of(tokens, start, end, target):
    """The table that `target` (an alias or a table's name) names among the
    FROM items in tokens[start:end]; None when none does."""
    depth = 0
    for index in range(start, end):
        token = tokens[index]
        if token.kind == "op" and token.text == "(":
            depth += 1
        elif token.kind == "op" and token.text == ")":
            depth -= 1
        elif depth == 0 and token.kind in ("word", "quoted"):
            name = token.text.strip('[]"').upper()
            before = _significant(tokens, index, -1)
            after = _significant(tokens, index, 1)
            if after < end and tokens[after].is_word("AS"):
                after = _significant(tokens, after, 1)
            follows_name = before >= start and (tokens[before].is_word("FROM", "JOIN") or tokens[before].text == ",")
            if not follows_name and not (before < start):
                continue
            if after < end and tokens[after].kind in ("word", "quoted") and \
                    tokens[after].text.strip('[]"').upper() == target.upper():
                return token.text
            if name == target.upper():
                return token.text
    return None


def _rewrite_dml_targets(tokens, dialect):
    """DELETE and UPDATE naming their table by an alias, as SQLite reads them:
    Oracle's "DELETE FROM T z WHERE ..." and "UPDATE T z SET z.C = ...", and
    SQL Server's "DELETE z FROM T z JOIN ... WHERE ..." and "UPDATE z SET C =
    ... FROM T z JOIN ... WHERE ..." (each row of the target that the FROM
    clause finds is deleted, or updated from one of the rows found with it)."""
    first = _significant(tokens, -1, 1)
    if first >= len(tokens) or not tokens[first].is_word("DELETE", "UPDATE"):
        return tokens
    deleting = tokens[first].is_word("DELETE")
    target = _significant(tokens, first, 1)
    if deleting and target < len(tokens) and tokens[target].is_word("FROM"):
        target = _significant(tokens, target, 1)
    if target >= len(tokens) or tokens[target].kind not in ("word", "quoted"):
        return tokens
    after = _significant(tokens, target, 1)
    if dialect == "sqlserver":
        if deleting:
            if not (after < len(tokens) and tokens[after].is_word("FROM")):
                return tokens
            source_start = after + 1
            where = _clause_word(tokens, source_start, ("WHERE", "OPTION"))
            source_end = where
        else:
            set_index = after
            if not (set_index < len(tokens) and tokens[set_index].is_word("SET")):
                return tokens
            from_index = _clause_word(tokens, set_index, ("FROM",))
            tokens = _unqualify_set_targets(tokens, set_index + 1, from_index)
            if from_index >= len(tokens):
                return tokens
            source_start = from_index + 1
            where = _clause_word(tokens, source_start, ("WHERE", "OPTION"))
            source_end = where
        name = tokens[target].text
        table = _from_table_of(tokens, source_start, source_end, name.strip('[]"'))
        if table is None:
            return tokens
        source = "".join(t.text for t in tokens[source_start:source_end])
        condition = "".join(t.text for t in tokens[where + 1:]) if where < len(tokens) else ""
        condition = condition.rstrip().rstrip(";")
        match = "%s.rowid = KV_TARGET.rowid" % name
        found = " FROM %s WHERE %s%s" % (source, match, (" AND (%s)" % condition) if condition.strip() else "")
        if deleting:
            text = "DELETE FROM %s AS KV_TARGET WHERE EXISTS (SELECT 1%s)" % (table, found)
        else:
            assignments = []
            for part in _split_depth0(tokens, set_index + 1, from_index, lambda i: tokens[i].text == ","):
                text_part = "".join(t.text for t in tokens[part[0]:part[1]])
                column, _, value = text_part.partition("=")
                assignments.append("%s = (SELECT %s%s LIMIT 1)" % (column.strip(), value.strip(), found))
            text = "UPDATE %s AS KV_TARGET SET %s WHERE EXISTS (SELECT 1%s)" % (table, ", ".join(assignments), found)
        return tokenize(text)
    # Oracle: an alias after the table's name.
    if after < len(tokens) and tokens[after].kind in ("word", "quoted") and \
            not tokens[after].is_word("WHERE", "SET", "RETURNING", "LOG"):
        tokens[after:after] = [Token("word", "AS"), Token("ws", " ")]
    if not deleting:
        set_index = _clause_word(tokens, target, ("SET",))
        tokens = _unqualify_set_targets(tokens, set_index + 1, _clause_word(tokens, set_index, ("WHERE", "RETURNING")))
    return tokens


def _rewrite_extract(tokens):
    """EXTRACT(part FROM x) -> KV_EXTRACT('part', x)."""
    for index, token in enumerate(tokens):
        if not token.is_word("EXTRACT"):
            continue
        opening = _significant(tokens, index, 1)
        part = _significant(tokens, opening, 1)
        word_from = _significant(tokens, part, 1)
        if word_from < len(tokens) and tokens[opening].text == "(" and tokens[word_from].is_word("FROM"):
            if tokens[part].is_word("HOUR", "MINUTE", "SECOND"):
                # A DATE has no such field (a TIMESTAMP has): the only timestamp
                # here is the literal, which stands alone or is not held.
                source = _significant(tokens, word_from, 1)
                call = _significant(tokens, source, 1)
                closing = _matching_paren(tokens, opening)
                written = "".join(token.text for token in tokens[word_from + 1:closing])
                named = [token for token in tokens[word_from + 1:closing] if token.kind not in ("ws", "comment")]
                elsewhere = _TIMESTAMP_MARK in "".join(token.text for token in tokens[:word_from] + tokens[closing:]) \
                    and all(token.kind in ("word", "quoted") or token.text == "." for token in named) \
                    and named[-1].text.upper() not in ("SYSDATE", "KV_NOW()")
                alone = (source < len(tokens) and tokens[source].is_word("TO_DATE") and call < len(tokens) and
                         tokens[call].text == "(" and _significant(tokens, _matching_paren(tokens, call), 1) == closing)
                if (_TIMESTAMP_MARK in written and not alone) or (_TIMESTAMP_MARK not in written and elsewhere):
                    # (Beside a timestamp elsewhere, a name may be a derived column of it.)
                    raise SqlError(kvheld.NOT_HELD + "EXTRACT(%s FROM a timestamp in an expression or a derived "
                                   "column)"
                                   % tokens[part].text.upper())
                if _TIMESTAMP_MARK not in written:
                    raise SqlError("ORA-30076: invalid extract field for extract source")
            tokens[index] = Token("word", "KV_EXTRACT")
            tokens[part] = Token("string", "'%s'" % tokens[part].text.upper())
            tokens[word_from] = Token("op", ",")
    return tokens


def _rewrite_listagg(tokens):
    """LISTAGG(x[, separator]) WITHIN GROUP (ORDER BY k [ASC|DESC] [NULLS
    FIRST|LAST], ...) -> KV_LISTAGG(x, separator, k, descending, nulls first, ...)."""
    index = 0
    while index < len(tokens):
        token = tokens[index]
        opening = _significant(tokens, index, 1)
        if not (token.is_word("LISTAGG") and opening < len(tokens) and tokens[opening].text == "("):
            index += 1
            continue
        close = _matching_paren(tokens, opening)
        within = _significant(tokens, close, 1)
        group = _significant(tokens, within, 1)
        order_open = _significant(tokens, group, 1)
        if not (group < len(tokens) and tokens[within].is_word("WITHIN") and tokens[group].is_word("GROUP")
                and order_open < len(tokens) and tokens[order_open].text == "("):
            index += 1
            continue
        order_close = _matching_paren(tokens, order_open)
        order = _significant(tokens, order_open, 1)
        by = _significant(tokens, order, 1)
        arguments = "".join(t.text for t in tokens[opening + 1:close])
        if len(_split_depth0(tokens, opening + 1, close, lambda i: tokens[i].text == ",")) < 2:
            arguments += ", NULL"
        keys = []
        for start, end in _split_depth0(tokens, by + 1, order_close, lambda i: tokens[i].text == ","):
            item = [t for t in tokens[start:end]]
            words = [t for t in item if t.kind not in ("ws", "comment")]
            descending = nulls_first = None
            while words and words[-1].is_word("ASC", "DESC", "FIRST", "LAST", "NULLS"):
                last = words.pop()
                if last.is_word("DESC"):
                    descending = True
                elif last.is_word("ASC"):
                    descending = False
                elif last.is_word("FIRST"):
                    nulls_first = True
                elif last.is_word("LAST"):
                    nulls_first = False
            descending = bool(descending)
            nulls_first = descending if nulls_first is None else nulls_first
            keys.append("%s, %d, %d" % ("".join(t.text for t in words), descending, nulls_first))
        text = "KV_LISTAGG(%s, %s)" % (arguments, ", ".join(keys))
        tokens[index:order_close + 1] = [Token("word", text)]
        index += 1
    return tokens


def _rewrite_top_with_ties(tokens):
    """SELECT TOP (n) WITH TIES ... ORDER BY k: the first n rows
    and every row that ties with the last of them on k, ranked by k; the
    rank is dropped from the answer (see Database.query)."""
    for index, token in enumerate(tokens):
        if not token.is_word("TOP"):
            continue
        count = _significant(tokens, index, 1)
        end = _matching_paren(tokens, count) if tokens[count].text == "(" else count
        with_word = _significant(tokens, end, 1)
        ties = _significant(tokens, with_word, 1)
        if not (ties < len(tokens) and tokens[with_word].is_word("WITH") and tokens[ties].is_word("TIES")):
            continue
        select = _significant(tokens, index, -1)
        if tokens[select].is_word("DISTINCT", "ALL"):
            select = _significant(tokens, select, -1)
        if select != _significant(tokens, -1, 1):
            _not_held("TOP ... WITH TIES in a select within another")
        limit = "".join(t.text for t in tokens[count:end + 1])
        order = _clause_word(tokens, ties, ("ORDER",))
        if order >= len(tokens):
            raise SqlError("The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause.")
        by = _significant(tokens, order, 1)
        stop = len(tokens)
        while stop > 0 and tokens[stop - 1].kind in ("ws", "comment") or (
                stop > 0 and tokens[stop - 1].text == ";"):
            stop -= 1
        keys = "".join(t.text for t in tokens[by + 1:stop])
        # The select list ends at its FROM at the outer depth.
        from_index = _clause_word(tokens, ties, ("FROM",))
        listed = "".join(t.text for t in tokens[ties + 1:from_index])
        rest = "".join(t.text for t in tokens[from_index:order])
        text = ("SELECT * FROM (%s%s, RANK() OVER (ORDER BY %s) AS KV_TIE_RANK %s) WHERE KV_TIE_RANK <= %s "
                "ORDER BY KV_TIE_RANK" % ("".join(t.text for t in tokens[:index]), listed, keys, rest, limit))
        return tokenize(text)
    return tokens



def _empty_texts_as_null(tokens):
    """Oracle holds no empty text: '' is NULL wherever it is written (so
    "X <> ''" is never true and '' into a NOT NULL column is refused). Beside
    '||', where Oracle takes NULL as an empty text, the concatenation's own
    rewrite keeps it empty."""
    for index, token in enumerate(tokens):
        if token.kind == "string" and token.text == "''":
            tokens[index] = Token("word", "NULL")
    return tokens


# ---------------------------------------------------------------- forms read before the grammar

_Q_CLOSERS = {"[": "]", "{": "}", "(": ")", "<": ">"}


def _name_char(sql, at):
    return at >= 0 and (sql[at].isalnum() or sql[at] in "_$#")


def _oracle_q_quotes(sql):
    """Oracle's q'[...]' texts (any delimiter but a blank) as plain ones,
    their quotes doubled: the same text, in a form every later step reads."""
    if "'" not in sql:
        return sql
    out = []
    at = 0
    size = len(sql)
    while at < size:
        char = sql[at]
        if char == "'":
            end = at + 1
            while end < size:
                if sql[end] == "'":
                    if end + 1 < size and sql[end + 1] == "'":
                        end += 2
                        continue
                    break
                end += 1
            out.append(sql[at:end + 1])
            at = end + 1
        elif char == '"':
            end = sql.find('"', at + 1)
            end = size if end < 0 else end + 1
            out.append(sql[at:end])
            at = end
        elif sql.startswith("--", at) or sql.startswith("/*", at):
            end = sql.find("\n", at) if char == "-" else sql.find("*/", at + 2)
            end = size if end < 0 else end + (0 if char == "-" else 2)
            out.append(sql[at:end])
            at = end
        elif char in "qQ" and sql.startswith("'", at + 1) and at + 2 < size and not sql[at + 2].isspace() and (
                not _name_char(sql, at - 1) or (sql[at - 1] in "nN" and not _name_char(sql, at - 2))):
            opener = sql[at + 2]
            closer = _Q_CLOSERS.get(opener, opener)
            end = sql.find(closer + "'", at + 3)
            if end < 0:
                out.append(sql[at:])  # unterminated: the grammar refuses it
                break
            out.append("'" + sql[at + 3:end].replace("'", "''") + "'")
            at = end + 2
        else:
            out.append(char)
            at += 1
    return "".join(out)


_TIMESTAMP_MARK = "/*kv:timestamp*/"


def _oracle_datetime_literals(sql):
    """DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]' as TO_DATE
    of that format: the same date (a timestamp's fraction of a second, which
    no stored value here has, is dropped). A literal of another shape is
    refused as Oracle refuses it."""
    def literal(kind, text):
        text = text.strip()
        if kind == "DATE":
            shape = re.match(r"^(-?\d{1,4})-(\d{1,2})-(\d{1,2})$", text)
            fmt = "YYYY-MM-DD"
        else:
            shape = re.match(r"^(-?\d{1,4})-(\d{1,2})-(\d{1,2}) (\d{1,2}):(\d{1,2}):(\d{1,2})(\.\d{1,9})?$", text)
            fmt = "YYYY-MM-DD HH24:MI:SS"
        if shape is None:
            raise SqlError("ORA-01861: literal does not match format string")
        parts = [int(part) for part in shape.groups()[:6] if part is not None]
        try:
            moment = datetime.datetime(*parts)
        except ValueError:
            if not 1 <= parts[1] <= 12:
                raise SqlError("ORA-01843: not a valid month")
            if len(parts) > 3 and not (parts[3] < 24 and parts[4] < 60 and parts[5] < 60):
                raise SqlError("ORA-01850: hour must be between 0 and 23")
            raise SqlError("ORA-01847: day of month must be between 1 and last day of month")
        # A timestamp is marked, so that EXTRACT tells it from a client's TO_DATE, which is a DATE.
        return "TO_DATE('%s', '%s'%s)" % (moment.strftime("%Y-%m-%d %H:%M:%S" if kind != "DATE" else "%Y-%m-%d"),
                                          fmt, "" if kind == "DATE" else " " + _TIMESTAMP_MARK)
    if not re.search(r"date|timestamp", sql, re.I):
        return sql
    try:
        tokens = tokenize(sql)
    except SqlError:
        return sql  # the grammar refuses it
    changed = False
    for index, token in enumerate(tokens):
        if not token.is_word("DATE", "TIMESTAMP"):
            continue
        text = _significant(tokens, index, 1)
        before = _significant(tokens, index, -1)
        if text < len(tokens) and tokens[text].kind == "string" and tokens[text].text.startswith("'") and not (
                before >= 0 and tokens[before].text == "."):
            tokens[index] = Token("word", literal(token.text.upper(), tokens[text].text[1:-1]))
            for place in range(index + 1, text + 1):
                tokens[place] = Token("ws", "")
            changed = True
    return "".join(token.text for token in tokens) if changed else sql


def _oracle_any_lists(sql):
    """x = ANY (...) is x IN (...), and x <> ALL (...) is x NOT IN (...), in
    Oracle's words; the grammar reads only the latter forms."""
    if not re.search(r"\b(ANY|SOME|ALL)\b", sql, re.I):
        return sql
    try:
        tokens = _join_split_operators(tokenize(sql))
    except SqlError:
        return sql
    changed = False
    for index, token in enumerate(tokens):
        if not token.is_word("ANY", "SOME", "ALL"):
            continue
        operator = _significant(tokens, index, -1)
        opening = _significant(tokens, index, 1)
        if operator < 0 or opening >= len(tokens) or tokens[opening].text != "(" or tokens[operator].kind != "op":
            continue
        if token.is_word("ANY", "SOME") and tokens[operator].text == "=":
            words = "IN"
        elif token.is_word("ALL") and tokens[operator].text in ("<>", "!=", "^="):
            words = "NOT IN"
        else:
            continue
        tokens[operator] = Token("word", words)
        for place in range(operator + 1, index + 1):
            tokens[place] = Token("ws", "")
        changed = True
    return "".join(token.text for token in tokens) if changed else sql


def client_forms(sql, dialect):
    """(the statement in the forms the later steps read, the text the grammar
    reads): forms of a dialect that say the same as ones its grammar and
    the translation read already are written as those."""
    if dialect == "oracle":
        sql = _oracle_any_lists(_oracle_datetime_literals(_oracle_q_quotes(sql)))
        return sql, sql
    # TRY_CONVERT is read as CONVERT is (the same places: the facts' offsets hold).
    grammar_sql = re.sub(r"\bTRY_CONVERT\b", "    CONVERT", sql, flags=re.I) if re.search(
        r"TRY_CONVERT", sql, re.I) else sql
    return sql, grammar_sql



# The client sends the same texts again and again; the rewrite depends on
# nothing else.
@functools.lru_cache(maxsize=4096)
def translate(sql, dialect):
    """The statement as SQLite runs it."""
    tokens = _join_split_operators(tokenize(sql))
    tokens = _rewrite_cast(tokens, dialect)
    tokens = _rewrite_divisors(tokens)
    for index, token in enumerate(tokens):
        if token.kind == "string" and token.text[:1] in "Nn":
            opening = _significant(tokens, index, -1)
            call = _significant(tokens, opening, -1) if opening >= 0 else -1
            closing = _significant(tokens, index, 1)
            if (call >= 0 and tokens[call].is_word("DATALENGTH") and tokens[opening].text == "(" and
                    closing < len(tokens) and tokens[closing].text == ")"):
                # An nvarchar's bytes: two a UTF-16 unit.
                text = token.text[2:-1].replace("''", "'")
                tokens[index] = Token("number", str(len(text.encode("utf-16-le"))))
                tokens[call] = Token("word", "")
                continue
            tokens[index] = Token("string", token.text[1:])
        if token.is_word("SYSDATE") and dialect == "oracle":
            nxt = _significant(tokens, index, 1)
            if not (nxt < len(tokens) and tokens[nxt].text == "("):
                tokens[index] = Token("word", "KV_NOW()")
        if token.is_word("MINUS") and dialect == "oracle":
            tokens[index] = Token("word", "EXCEPT")
        if token.is_word("ISNULL") and dialect != "oracle":
            # ISNULL is an operator in SQLite; SQL Server's function gets another name.
            tokens[index] = Token("word", "KV_ISNULL")
    if dialect == "oracle":
        for index, token in enumerate(tokens):
            if token.kind == "quoted" and token.text.startswith('"'):
                # A name, never a text (SQLite would take an unknown one for a text).
                tokens[index] = Token("quoted", "[%s]" % token.text[1:-1])
            elif token.kind == "op" and token.text == "/":
                # Oracle divides exactly, also two integers.
                tokens[index] = Token("op", "* 1.0 /")
        tokens = _empty_texts_as_null(tokens)
        tokens = _pad_char_comparisons(tokens)
        tokens = _strip_for_update(tokens)
        tokens = _rewrite_extract(tokens)
        tokens = _rewrite_listagg(tokens)
        tokens = _rewrite_outer_joins(tokens)
        tokens = _oracle_null_order(tokens)
        tokens = _rewrite_rownum(tokens)
        tokens = _rewrite_oracle_concat(tokens)
        # Oracle's old spelling of SELECT DISTINCT.
        for index, token in enumerate(tokens):
            if token.is_word("UNIQUE"):
                before = _significant(tokens, index, -1)
                if before >= 0 and tokens[before].is_word("SELECT"):
                    tokens[index] = Token("word", "DISTINCT")
    else:
        for index, token in enumerate(tokens):
            if token.kind == "quoted" and token.text.startswith('"'):
                # A name (QUOTED_IDENTIFIER is on), never a text: SQLite would take an unknown one for a text.
                tokens[index] = Token("quoted", "[%s]" % token.text[1:-1])
            elif token.is_word("COLLATE"):
                # A collation of the server's, by what it minds: case (or
                # every byte), or neither case nor trailing blanks.
                name = _significant(tokens, index, 1)
                if name < len(tokens) and tokens[name].kind == "word":
                    minds_case = re.search(r"_(CS|BIN2?)(_|$)", tokens[name].text, re.I)
                    tokens[name] = Token("word", "BINARY" if minds_case else "KV_CI")
        # Table hints: WITH (NOLOCK), WITH (UPDLOCK, HOLDLOCK) and the bare
        # (NOLOCK). SQLite runs one statement at a time, so what a lock hint
        # asks for holds already.
        cleaned = []
        index = 0
        while index < len(tokens):
            token = tokens[index]
            if token.is_word("WITH") or (token.text == "("):
                probe = index
                if token.is_word("WITH"):
                    probe = _significant(tokens, index, 1)
                close = _table_hint_end(tokens, probe)
                if close is not None:
                    cleaned.append(Token("ws", " "))
                    index = close + 1
                    continue
            cleaned.append(token)
            index += 1
        for index, token in enumerate(cleaned):
            if token.is_word("LEFT", "RIGHT"):
                # The functions, not the joins: SQLite has no such functions.
                after = _significant(cleaned, index, 1)
                if after < len(cleaned) and cleaned[after].text == "(":
                    cleaned[index] = Token("word", "KV_" + token.text.upper())
        for index, token in enumerate(cleaned):
            if token.is_word("@@ROWCOUNT"):
                cleaned[index] = Token("word", "KV_ROWCOUNT()")
        tokens = _rewrite_top(_rewrite_top_with_ties(_strip_default_schema(cleaned)))
        tokens = _collate_joined_texts(tokens)
        tokens = _rewrite_date_literals(tokens)
        tokens = _rewrite_xor(tokens)
        tokens = _rewrite_text_date_comparisons(tokens)
        tokens = _collate_literals(tokens)
        tokens = _collate_expressions(tokens)
    tokens = _rewrite_offset_fetch(tokens)
    tokens = _rewrite_delete_without_from(tokens)
    tokens = _rewrite_dml_targets(tokens, dialect)
    tokens = _unqualified_set(tokens)
    tokens = _rewrite_function_keyword_args(tokens)
    return "".join(token.text for token in tokens)


def normalise(sql):
    """Whitespace-normalised, case-folded form: the key of canned answers."""
    return " ".join(sql.split()).lower()


# ---------------------------------------------------------------- values

def _with_places(value, places):
    """A decimal of SQL Server's as it answers it: with `places` places, rounded half away from zero."""
    exact = decimal.Decimal(format(value, ".15g")).quantize(decimal.Decimal(1).scaleb(-places),
                                                          rounding=decimal.ROUND_HALF_UP)
    return format(exact + 0, "f")


def format_number(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if value.is_integer() and abs(value) < 1e15:
            return str(int(value))
        return repr(value)
    return str(value)


_XML_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_.\-]*$")


def encode_column_name(name):
    """Column names that are no XML names are spelled the way .NET's data set
    spells them (each odd character as _xHHHH_)."""
    if _XML_NAME.match(name):
        return name
    out = []
    for position, char in enumerate(name):
        if char.isalnum() and char.isascii() and not (position == 0 and char.isdigit()) or char == "_":
            out.append(char)
        else:
            out.append("_x%04X_" % ord(char))
    return "".join(out)


class StoredDate(float):
    """A value read from a column declared DATE."""


def _stored_date(raw):
    try:
        return StoredDate(float(raw))
    except ValueError:
        return raw.decode("utf-8", "replace")


class StoredFlag(int):
    """A value of a column declared FLAG, selected as it stands."""


def _stored_flag(raw):
    try:
        return StoredFlag(int(float(raw)))
    except ValueError:
        return raw.decode("utf-8", "replace")


# The line of schema.sql after which the service's own stores are declared.
OWN_STORES_MARK = "-- ============================================================ the service's own stores"


def own_stores(schema_text):
    """The upper-cased names of the tables the service keeps for itself: those
    declared after OWN_STORES_MARK, and its bookkeeping and SQLite's own."""
    _, mark, own = schema_text.partition(OWN_STORES_MARK)
    names = {"KV_SERVICEMETA", "SQLITE_MASTER", "SQLITE_SCHEMA", "SQLITE_SEQUENCE", "SQLITE_STAT1",
             "SQLITE_TEMP_MASTER", "SQLITE_TEMP_SCHEMA"}
    if mark:
        names.update(name.upper() for name in re.findall(r"CREATE\s+TABLE\s+(\w+)", own, re.I))
    return frozenset(names)


@functools.lru_cache(maxsize=4096)
def named_own_store(sql, stores):
    """The first of `stores` that `sql` names as a table or column, else None.
    A store named inside a text literal is no name."""
    for token in tokenize(sql):
        name = token.text
        if token.kind == "quoted":
            name = name[1:-1]
        elif token.kind != "word":
            continue
        if name.upper() in stores or name.upper().startswith("PRAGMA_"):
            return name
    return None


@functools.lru_cache(maxsize=4096)
def _quoted_names(sql):
    return frozenset(token.text[1:-1] for token in tokenize(sql) if token.kind == "quoted")


# Words of a write's own clauses that name no column.
_WRITE_WORDS = kvheld._NOT_CALLS | frozenset("""
    NULL DEFAULT SYSDATE ROWNUM DATE TIMESTAMP INTERVAL TRUE FALSE CURRENT_TIMESTAMP DELETE INSERT
""".split())


def key_columns(schema_text, skip):
    """The tables whose key is an INTEGER PRIMARY KEY the database does not
    number itself (no identity): {table: key column}. SQLite numbers such a
    key when it is NULL or left out; the databases refuse the NULL."""
    keys = {}
    for table, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        key = re.search(r"(?:^|,)\s*(\w+)\s+INTEGER\s+PRIMARY\s+KEY\b(?!\s+AUTOINCREMENT)", body, re.I)
        if key and table.upper() not in skip:
            keys[table.upper()] = (key.group(1).upper(), [name.upper() for name in re.findall(
                r"(?:^|,)\s*(\w+)\s+\w+", re.sub(r"--[^\n]*", "", body))])
    return keys


def check_key_values(sql, dialect, keys):
    """An INSERT's key: one the database does not number is given, and not NULL."""
    tokens = [token for token in tokenize(sql) if token.kind not in ("ws", "comment")]
    if len(tokens) < 3 or not tokens[0].is_word("INSERT") or not tokens[1].is_word("INTO"):
        return
    at = 2
    while at + 2 < len(tokens) and tokens[at + 1].text == ".":
        at += 2
    table = tokens[at].text.strip('[]"').upper()
    if table not in keys:
        return
    key, listed = keys[table]
    at += 1
    if at < len(tokens) and tokens[at].text == "(":
        closing = _matching_paren(tokens, at)
        listed = [token.text.strip('[]"').upper() for token in tokens[at + 1:closing] if token.text != ","]
        at = closing + 1
    missing = key not in listed
    if not missing and at < len(tokens) and tokens[at].is_word("VALUES"):
        place = listed.index(key)
        while at + 1 < len(tokens) and tokens[at + 1].text == "(":
            closing = _matching_paren(tokens, at + 1)
            values, depth, current = [], 0, []
            for token in tokens[at + 2:closing]:
                if token.text == "," and depth == 0:
                    values.append(current)
                    current = []
                    continue
                depth += (token.text == "(") - (token.text == ")")
                current.append(token)
            values.append(current)
            if place < len(values) and len(values[place]) == 1 and values[place][0].is_word("NULL"):
                missing = True
            at = closing + 1 if closing + 1 < len(tokens) and tokens[closing + 1].text == "," else len(tokens)
    if missing:
        raise SqlError(_constraint_words(dialect, "NOT NULL constraint failed: %s.%s" % (table, key), sql))


def identity_columns(schema_text, skip):
    """SQL Server's identity columns: {table: (key column, every column in
    order)} of each key declared AUTOINCREMENT, which the database numbers."""
    identities = {}
    for table, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        key = re.search(r"(?:^|,)\s*(\w+)\s+INTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b", body, re.I)
        if key and table.upper() not in skip:
            identities[table.upper()] = (key.group(1).upper(), [name.upper() for name in re.findall(
                r"(?:^|,)\s*(\w+)\s+\w+", re.sub(r"--[^\n]*", "", body))])
    return identities


def check_identity_values(sql, dialect, identities):
    """SQL Server numbers an identity column itself and takes no value for
    it while IDENTITY_INSERT is off: not in an INSERT's column list, not in
    one without a list, not in an UPDATE's SET. (SQLite would store it.)"""
    if dialect != "sqlserver":
        return
    tokens = [token for token in tokenize(sql) if token.kind not in ("ws", "comment")]
    if len(tokens) < 3:
        return
    if tokens[0].is_word("UPDATE"):
        at = 1
    elif tokens[0].is_word("INSERT"):
        at = 2 if tokens[1].is_word("INTO") else 1
    else:
        return
    while at + 2 < len(tokens) and tokens[at + 1].text == ".":
        at += 2
    table = tokens[at].text.strip('[]"').upper()
    if table not in identities:
        return
    key, columns = identities[table]
    at += 1
    if tokens[0].is_word("UPDATE"):
        depth = 0
        for index in range(at, len(tokens) - 1):
            token = tokens[index]
            depth += (token.text == "(") - (token.text == ")")
            if depth == 0 and token.is_word("WHERE", "FROM"):
                break
            if (depth == 0 and tokens[index + 1].text == "=" and token.text.strip('[]"').upper() == key
                    and (tokens[index - 1].is_word("SET") or tokens[index - 1].text in (",", "."))):
                raise SqlError("Cannot update identity column '%s'." % key)
        return
    if at < len(tokens) and tokens[at].text == "(":
        closing = _matching_paren(tokens, at)
        if key in (token.text.strip('[]"').upper() for token in tokens[at + 1:closing]):
            raise SqlError("Cannot insert explicit value for identity column in table '%s' when "
                           "IDENTITY_INSERT is set to OFF." % table)
        return
    if at < len(tokens) and tokens[at].is_word("VALUES") and at + 1 < len(tokens) and tokens[at + 1].text == "(":
        closing = _matching_paren(tokens, at + 1)
        depth, count = 0, 1
        for token in tokens[at + 2:closing]:
            depth += (token.text == "(") - (token.text == ")")
            count += depth == 0 and token.text == ","
        if count == len(columns):
            raise SqlError("An explicit value for the identity column in table '%s' can only be specified when "
                           "a column list is used and IDENTITY_INSERT is ON." % table)
    # Without a list the values fill every column but the identity, which
    # SQLite would give the first of them.
    raise SqlError(kvheld.NOT_HELD + "an INSERT without a column list into a table with an identity column")


def check_write_names(sql, dialect, columns):
    """The names of an INSERT, UPDATE or DELETE on one table, as the database
    reads them before it runs: a column its table has not is refused by its
    name, and a name among an INSERT's VALUES, where no column may stand, as
    the database refuses it (never SQLite's "no such column", as it runs).
    Only the statement's own level is read: what stands within parentheses
    (a call's arguments, a sub-select) is read by the other rules."""
    tokens = [token for token in tokenize(sql) if token.kind not in ("ws", "comment")]
    if not tokens or not tokens[0].is_word("INSERT", "UPDATE", "DELETE"):
        return
    oracle = dialect == "oracle"

    def bare(token):
        return token.text[1:-1] if token.kind == "quoted" else token.text

    def unknown(token):
        if oracle:
            raise SqlError('ORA-00904: "%s": invalid identifier' % bare(token).upper())
        raise SqlError("Invalid column name '%s'." % bare(token))

    def is_name(at):
        token = tokens[at]
        if token.kind not in ("word", "quoted") or token.text.startswith(("@", "#", "$")):
            return False
        if token.kind == "word" and token.text.upper() in _WRITE_WORDS:
            return False
        before = tokens[at - 1].text if at > 0 else ""
        after = tokens[at + 1].text if at + 1 < len(tokens) else ""
        return before not in (".", ":") and after not in (".", "(")

    at = 1
    if tokens[0].is_word("INSERT", "DELETE"):
        if at < len(tokens) and tokens[at].is_word("INTO", "FROM"):
            at += 1
    if at >= len(tokens) or tokens[at].kind not in ("word", "quoted"):
        return
    table = bare(tokens[at]).upper()
    known = columns.get(table)
    if known is None or any(token.is_word("FROM", "JOIN", "USING", "OUTPUT", "RETURNING", "WITH", "TOP")
                            for token in tokens[at + 1:]):
        return  # another table's columns, or a clause read by the other rules
    known = {name.upper() for name in known}
    depth = 0
    clause = None
    for index in range(at + 1, len(tokens)):
        token = tokens[index]
        if token.text == "(":
            depth += 1
            continue
        if token.text == ")":
            depth -= 1
            continue
        if depth == 0 and token.is_word("SET", "WHERE", "VALUES", "SELECT"):
            clause = token.text.upper()
            if clause == "SELECT":
                return  # an INSERT's select: its names are read as a select's
            continue
        if not is_name(index):
            continue
        if clause is None and tokens[0].is_word("INSERT") and depth == 1:
            if bare(token).upper() not in known:
                unknown(token)  # a column of the INSERT's list
        elif clause == "VALUES" and depth == 1:
            if oracle:
                raise SqlError("ORA-00984: column not allowed here (%s)" % bare(token).upper())
            raise SqlError('The name "%s" is not permitted in this context. Valid expressions are constants, '
                           "constant expressions, and (in some contexts) variables. Column names are not "
                           "permitted." % bare(token))
        elif clause in ("SET", "WHERE") and depth == 0 and bare(token).upper() not in known:
            unknown(token)


def _unknown_name(dialect, message):
    """SQLite's words for a table or column it does not know, as the database says them."""
    unknown = re.match(r"no such (table|column): (.+)$", message)
    if unknown is None:
        return message
    kind, name = unknown.group(1), unknown.group(2)
    parts = [part[1:-1] if part[:1] in '"[' else part for part in name.split(".")]
    if kind == "table":
        if dialect == "oracle":
            return "ORA-00942: table or view does not exist (%s)" % name.upper()
        return "Invalid object name '%s'." % ".".join(parts)
    if dialect == "oracle":
        return "ORA-00904: %s: invalid identifier" % ".".join('"%s"' % part.upper() for part in parts)
    return "Invalid column name '%s'." % parts[-1]


_IDENTITY_INSERT = re.compile(r"\s*INSERT\s+INTO\s+(\S+)", re.I)
_AGGREGATE_CALL = r"\b(?:AVG|COUNT|COUNT_BIG|MAX|MIN|SUM|STDDEV|STDEV|VARIANCE|VAR|MEDIAN)\s*\("


def _aggregate_words(dialect, sql):
    """The refusal of an aggregate where its clause may hold none, as each
    database words it for that clause (the clause of the first one outside
    a select list and HAVING)."""
    oracle = dialect == "oracle"
    tokens = [token for token in tokenize(sql) if token.kind not in ("ws", "comment")]
    clause = None
    for index, token in enumerate(tokens):
        if not (token.kind == "word" and index + 1 < len(tokens) and tokens[index + 1].text == "(" and
                re.match(_AGGREGATE_CALL, token.text + "(", re.I)):
            continue
        depth = 0
        for at in range(index - 1, -1, -1):
            text = tokens[at].text
            depth += text == ")"
            depth -= text == "("
            if depth <= 0 and tokens[at].kind == "word" and text.upper() in (
                    "SELECT", "WHERE", "ON", "SET", "GROUP", "HAVING", "ORDER", "VALUES"):
                clause = text.upper()
                break
        if clause not in ("SELECT", "HAVING", None):
            break
    if clause == "ORDER":
        # An aggregate there makes the select one of groups; its other columns are then in none.
        if oracle:
            return "ORA-00937: not a single-group group function"
        column = ""
        if len(tokens) > 2 and tokens[0].is_word("SELECT") and tokens[1].kind in ("word", "quoted"):
            if tokens[2].text == "." and len(tokens) > 3:
                column = "'%s.%s' " % (tokens[1].text, tokens[3].text)
            else:
                source = next((at for at, token in enumerate(tokens) if token.is_word("FROM")), None)
                if source is not None and source + 1 < len(tokens):
                    alias = tokens[source + 2] if source + 2 < len(tokens) and tokens[source + 2].kind == "word" \
                        and tokens[source + 2].text.upper() not in _CLAUSE_ENDS else tokens[source + 1]
                    column = "'%s.%s' " % (alias.text, tokens[1].text)
        return ("Column %sis invalid in the select list because it is not contained in either an aggregate "
                "function or the GROUP BY clause." % column)
    if oracle:
        return "ORA-00934: group function is not allowed here"
    if clause == "SET":
        return "An aggregate may not appear in the set list of an UPDATE statement."
    if clause == "ON":
        return ("An aggregate cannot appear in an ON clause unless it is in a subquery contained in a HAVING clause "
                "or select list, and the column being aggregated is an outer reference.")
    return ("An aggregate may not appear in the WHERE clause unless it is in a subquery contained in a HAVING "
            "clause or a select list, and the column being aggregated is an outer reference.")


def _database_words(dialect, message, sql):
    """SQLite's refusals of a statement both databases refuse too, in the
    database's own words (a client that reads the error reads those)."""
    oracle = dialect == "oracle"
    term = re.match(r"(\d+)\w\w ORDER BY term out of range", message)
    if term:
        if oracle:
            return "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"
        terms = re.split(r"\bORDER\s+BY\b", sql, flags=re.IGNORECASE)[-1].split(",")
        number = terms[int(term.group(1)) - 1].split()[0] if int(term.group(1)) <= len(terms) else ""
        return "The ORDER BY position number %s is out of range of the number of items in the select list." % number
    if re.match(r"\d+\w\w ORDER BY term does not match any column in the result set", message):
        return ("ORA-00904: invalid identifier (an ORDER BY item of a compound select)" if oracle else
                "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or "
                "EXCEPT operator.")
    counts = re.match(r"(?:table \S+ has (\d+) columns but (\d+) values were supplied|(\d+) values for (\d+) columns)$",
                      message)
    if counts:
        listed = counts.group(1) is None
        columns, values = (int(counts.group(4)), int(counts.group(3))) if listed else \
            (int(counts.group(1)), int(counts.group(2)))
        if oracle:
            return "ORA-00947: not enough values" if values < columns else "ORA-00913: too many values"
        if not listed:
            return "Column name or number of supplied values does not match table definition."
        if re.search(r"\bVALUES\s*\(", sql, re.IGNORECASE):
            return ("There are %s columns in the INSERT statement than values specified in the VALUES clause. The "
                    "number of values in the VALUES clause must match the number of columns specified in the INSERT "
                    "statement." % ("more" if values < columns else "fewer"))
        return ("The select list for the INSERT statement contains %s items than the insert list. The number of "
                "SELECT values must match the number of INSERT columns." % ("fewer" if values < columns else "more"))
    if re.match(r"sub-select returns \d+ columns - expected 1", message) or message == "row value misused":
        return ("ORA-00913: too many values" if oracle else
                "Only one expression can be specified in the select list when the subquery is not introduced with "
                "EXISTS.")
    if re.match(r"SELECTs to the left and right of [A-Z ]+ do not have the same number of result columns", message):
        return ("ORA-01789: query block has incorrect number of result columns" if oracle else
                "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of "
                "expressions in their target lists.")
    if message == "aggregate functions are not allowed in the GROUP BY clause":
        return ("ORA-00934: group function is not allowed here" if oracle else
                "Cannot use an aggregate or a subquery in an expression used for the group by list of a GROUP BY "
                "clause.")
    if re.match(r"misuse of aggregate", message):
        nested = re.search(_AGGREGATE_CALL + r"[^()]*" + _AGGREGATE_CALL, sql, re.IGNORECASE)
        if oracle:
            if nested and re.search(r"\bGROUP\s+BY\b", sql, re.IGNORECASE):
                # Oracle takes one level of nesting over groups; SQLite cannot run it.
                return kvheld.NOT_HELD + "a group function of a group function"
            if nested:
                return "ORA-00978: nested group function without GROUP BY"
        elif nested:
            return "Cannot perform an aggregate function on an expression containing an aggregate or a subquery."
        return _aggregate_words(dialect, sql)
    if re.match(r"misuse of window function", message):
        return ("ORA-30483: window  functions are not allowed here" if oracle else
                "Windowed functions can only appear in the SELECT or ORDER BY clauses.")
    unnamed = re.match(r"table \S+ has no column named (\S+)$", message)
    if unnamed:
        return _unknown_name(dialect, "no such column: " + unnamed.group(1))
    if message.startswith(("ORA-", "Invalid object name ", "Invalid column name ", "Arithmetic overflow ",
                           "Conversion failed ")):
        return message
    # SQLite's own words ("no such function", "near ...: syntax error", a
    # function of the service that met a value it has no rule for) are never
    # a database's: the statement holds something the service does not.
    sys.stderr.write("kvservice: SQLite refused a statement: %s\n" % message)
    return kvheld.NOT_HELD + "a form of this statement the service has no rule for"


def _constraint_words(dialect, message, sql):
    """A constraint SQLite enforced, in the database's words; None for another message."""
    failed = re.match(r"(NOT NULL|UNIQUE) constraint failed: (\w+)\.(\w+)", message)
    if failed is None:
        return None
    kind, table, column = failed.groups()
    if dialect == "oracle":
        # '' is NULL in Oracle, so an empty text lands here too.
        return ("ORA-01400: cannot insert NULL into (%s.%s)" % (table, column) if kind == "NOT NULL" else
                "ORA-00001: unique constraint (%s.%s) violated" % (table, column))
    if kind == "NOT NULL":
        verb = "UPDATE" if re.match(r"\s*UPDATE\b", sql, re.I) else "INSERT"
        return ("Cannot insert the value NULL into column '%s', table '%s'; column does not allow nulls. %s fails."
                % (column, table, verb))
    return "Violation of UNIQUE KEY constraint. Cannot insert duplicate key in object 'dbo.%s'." % table


class Database:
    """One SQLite file with the dialect shim; statements run one at a time."""

    def __init__(self, path, dialect, schema_text):
        self.path = path
        self.dialect = dialect
        self.own_stores = own_stores(schema_text)
        self.keys = key_columns(schema_text.partition(OWN_STORES_MARK)[0], self.own_stores)
        self.identities = identity_columns(schema_text.partition(OWN_STORES_MARK)[0], self.own_stores)
        self.lock = threading.RLock()
        # True while a client's statement runs (the service's own writes are held to less).
        self._client = [False]
        # What a run-time check refused in the statement that runs.
        self._raised = [None]
        # SQL Server's @@ROWCOUNT: the rows the session's last statement
        # read or wrote; SCOPE_IDENTITY(): the identity the last insert of
        # this scope (one call of the service) gave, NULL outside one.
        self._row_count = 0
        self._scope_identity = None
        self._scopes = 0
        # A column declared DATE that is selected as it stands comes back as a
        # date; computed values keep their own form.
        sqlite3.register_converter("DATE", _stored_date)
        sqlite3.register_converter("DATETIME", _stored_date)
        # Bit columns: SQL Server answers them as true/false, Oracle as 1/0.
        sqlite3.register_converter("FLAG", _stored_flag)
        try:
            self.grammar = kvgrammar.grammar_of(dialect, SqlError)
        except kvgrammar.GrammarError as error:
            raise SqlError(str(error))
        self.types = kvtypes.schema_types(schema_text.partition(OWN_STORES_MARK)[0])
        gate_types = {table: dict(columns) for table, columns in self.types.items()}
        for table, columns in kvtypes.schema_flags(schema_text.partition(OWN_STORES_MARK)[0]).items():
            gate_types.setdefault(table, {}).update(columns)
        # Every column of the schema, its flags too, by which the names are resolved.
        self.columns = gate_types
        gate = kvheld.Gate(dialect, dict(gate_types, **_CATALOG_TYPES[dialect]), SqlError)
        # The client sends the same texts again and again.
        self._gate_check = functools.lru_cache(maxsize=4096)(
            lambda sql: gate.check(_join_split_operators(tokenize(sql))))
        self._gate_converted = functools.lru_cache(maxsize=4096)(
            lambda sql: gate.converted(_join_split_operators(tokenize(sql))) or sql)
        self._gate_scales = functools.lru_cache(maxsize=4096)(
            lambda sql: gate.scales(_join_split_operators(tokenize(sql))))
        self._gate_families = functools.lru_cache(maxsize=4096)(
            lambda sql: gate.families(_join_split_operators(tokenize(sql))))
        # SQL Server's identity columns: the keys the database numbers itself.
        self._identity_tables = frozenset(name.upper() for name in re.findall(
            r"CREATE TABLE (\w+) \([^;]*?\bAUTOINCREMENT\b", schema_text.partition(OWN_STORES_MARK)[0]))
        self._open()
        self._create(schema_text)

    def check(self, sql):
        """Refuses what the dialect's database refuses before it runs
        anything; returns the statement with each date text the database
        reads as a date written as that date."""
        trace = os.environ.get("KV_SQL_TRACE_DIR")
        if trace:
            # Every client statement of a test run, for a look at what the client sends.
            with open(os.path.join(trace, self.dialect + ".sql"), "a", encoding="utf-8",
                      errors="surrogateescape") as log:
                log.write(json.dumps(sql) + "\n")
        sql, grammar_sql = client_forms(sql, self.dialect)
        try:
            facts = self.grammar.check(grammar_sql)
        except kvgrammar.GrammarError as error:
            raise SqlError(str(error))
        self.refuse_own_stores(sql)
        # What the service does not hold is refused before any rule of its own reads it.
        unknown = self._gate_check(sql)
        kvnames.check(facts, self.dialect, self.columns, SqlError)
        check_write_names(sql, self.dialect, self.columns)
        check_key_values(sql, self.dialect, self.keys)
        check_identity_values(sql, self.dialect, self.identities)
        if unknown is not None:
            raise SqlError(unknown)
        sql = kvtypes.typed(sql, facts, self.dialect, self.types, datetime_from_julian(now_julian()), SqlError,
                            julian_from_datetime)
        return self._gate_converted(sql)

    def _open(self):
        self.connection = sqlite3.connect(self.path, check_same_thread=False,
                                          detect_types=sqlite3.PARSE_DECLTYPES,
                                          isolation_level=None)
        self.connection.execute("PRAGMA foreign_keys = OFF")
        # A test database: speed over surviving a power cut.
        self.connection.execute("PRAGMA synchronous = OFF")
        register_functions(self.connection, self.own_stores, self._client)
        if self.dialect == "oracle":
            # Oracle's LIKE minds case (SQL Server's default collation does not).
            self.connection.execute("PRAGMA case_sensitive_like = ON")
            self.connection.create_collation("KV_PADDED", _collate_blank_padded)
        else:
            self.connection.create_collation("KV_CI", _collate_sqlserver)
        register_dialect_functions(self.connection, self.dialect)
        register_run_time_checks(self.connection, self.dialect, self._raised)
        if self.dialect == "sqlserver":
            self.connection.create_function("KV_ROWCOUNT", 0, lambda: self._row_count)
            self.connection.create_function("SCOPE_IDENTITY", 0, lambda: self._scope_identity)

    def _create(self, schema_text):
        # A column declared DATE has SQLite's numeric affinity, which stores a
        # whole Julian number (noon) as an integer: the functions then take it
        # for a number. REAL affinity keeps every date a Julian number; the
        # declared type still begins with DATE, so the column's converter holds.
        schema_text = re.sub(r"(?<![\w-])(DATE|DATETIME)\b(?!\s+REAL)", r"\1 REAL", schema_text)
        # Part of the fingerprint: a database made without it is made afresh.
        fingerprint = hashlib.sha256((schema_text + _TYPED_DATES_VERSION).encode("utf-8")).hexdigest()[:16]
        existing = self.connection.execute(
            "SELECT name FROM sqlite_master WHERE type='table' AND name='KV_SERVICEMETA'").fetchone()
        if existing:
            try:
                row = self.connection.execute("SELECT DIALECT, SCHEMA FROM KV_SERVICEMETA").fetchone()
            except sqlite3.Error:
                row = self.connection.execute("SELECT DIALECT, NULL FROM KV_SERVICEMETA").fetchone()
            if row and row[0] != self.dialect:
                raise SqlError("the database %s was made for %s, not %s" % (self.path, row[0], self.dialect))
            if row and row[1] == fingerprint:
                return
            # Made with another schema: keep it aside and start afresh.
            self.connection.close()
            backup = "%s.old-%s" % (self.path, time.strftime("%Y%m%d%H%M%S"))
            os.replace(self.path, backup)
            sys.stderr.write("kvservice: %s had another schema; moved to %s\n" % (self.path, backup))
            self._open()
        if self.dialect == "sqlserver":
            # SQL Server compares texts without regard to case or trailing blanks by default.
            schema_text = re.sub(r"\bTEXT\b", "TEXT COLLATE KV_CI", schema_text)
        hidden = ", ".join("'%s'" % name for name in sorted(self.own_stores))
        catalogue = _ORACLE_CATALOG_VIEWS if self.dialect == "oracle" else _SQLSERVER_CATALOG_VIEWS
        self.connection.executescript(
            "BEGIN;\n" + schema_text + catalogue.replace("^OWN", hidden) +
            _date_triggers(schema_text, self.dialect, self.own_stores) +
            "\nCREATE TABLE KV_SERVICEMETA (DIALECT TEXT, SCHEMA TEXT);\n"
            "INSERT INTO KV_SERVICEMETA VALUES ('%s', '%s');\nCOMMIT;\n" % (self.dialect, fingerprint))

    def close(self):
        with self.lock:
            self.connection.close()

    def analyze(self):
        """Gathers the statistics SQLite's planner needs to pick the indexes of the searches' joins."""
        with self.lock:
            self.connection.execute("ANALYZE")
            self.connection.commit()

    def refuse_own_stores(self, sql):
        """A client statement that names one of the service's own stores is
        refused as one naming an unknown table: a real database has none."""
        name = named_own_store(sql, self.own_stores)
        if name is not None:
            raise SqlError(_unknown_name(self.dialect, "no such table: %s" % name))

    def _error(self, error, sql=""):
        raised, self._raised[0] = self._raised[0], None
        if raised is not None:
            return raised
        message = str(error)
        raised = getattr(_RAISED, "message", None)
        _RAISED.message = None
        if raised and message == "user-defined function raised exception":
            return SqlError(raised)
        return SqlError(_constraint_words(self.dialect, message, sql) or
                        _database_words(self.dialect, _unknown_name(self.dialect, message), sql))

    def query(self, sql):
        """Runs a select: (column names as the database names them, rows)."""
        translated = translate(self.check(sql), self.dialect)
        scales = self._gate_scales(client_forms(sql, self.dialect)[0])
        families = self._gate_families(client_forms(sql, self.dialect)[0])
        with self.lock:
            _RAISED.message = None
            self._raised[0] = None
            try:
                cursor = self.connection.execute(translated)
                rows = cursor.fetchall()
            except sqlite3.Error as error:
                raise self._error(error, sql)
            except SqlError:
                raise
            except (ValueError, TypeError, OverflowError) as error:
                raise SqlError(kvheld.NOT_HELD + "a value of a type the service has no rule for (%s)" % error)
        if cursor.description is None:
            raise SqlError("the statement returned no result set")
        self._row_count = len(rows)
        description = list(cursor.description)
        if description[-1][0] == "KV_TIE_RANK":
            # The rank TOP ... WITH TIES chose by is no column of the answer.
            description.pop()
            rows = [row[:-1] for row in rows]
        names = []
        unnamed = 0
        quoted = _quoted_names(client_forms(sql, self.dialect)[0])
        for column in description:
            name = column[0]
            if self.dialect == "oracle":
                # Oracle names a column in capitals, but a quoted alias as it is written.
                if name not in quoted:
                    name = name.upper()
            elif not _XML_NAME.match(name) and not re.match(r"^\w+$", name):
                unnamed += 1
                name = "Column%d" % unnamed
            names.append(encode_column_name(name))
        if not families or len(families) != len(names):
            families = [None] * len(names)
        if scales and any(scale is not None for scale in scales) and len(scales) == len(names):
            # SQL Server answers a decimal with all the places of its type.
            return names, [[_with_places(value, scale) if scale is not None and isinstance(value, (int, float))
                            and not isinstance(value, StoredDate) else self._shape(value, family)
                            for value, scale, family in zip(row, scales, families)] for row in rows]
        return names, [[self._shape(value, family) for value, family in zip(row, families)] for row in rows]

    def _shape(self, value, family=None):
        if value is None:
            return None
        if family == "number" and isinstance(value, (int, float)) and not isinstance(value, (bool, StoredFlag)):
            # A number, whatever its size (a date is a number of days here too).
            if self.dialect == "oracle" and isinstance(value, float):
                return oracle_answer_number(value)
            return format_number(value)
        if value == "" and self.dialect == "oracle":
            return None  # Oracle has no empty text: what would be one is NULL
        if isinstance(value, StoredFlag):
            return ("true" if value else "false") if self.dialect == "sqlserver" else ("1" if value else "0")
        if isinstance(value, StoredDate) or (isinstance(value, float) and JULIAN_1900 <= value < JULIAN_2100):
            # Dates computed by SYSDATE, TO_DATE, TRUNC and the like are
            # Julian numbers too; no other value of this schema comes near.
            return format_date_value(value)
        if isinstance(value, bytes):
            return value.decode("latin-1")
        if isinstance(value, (int, float)):
            return format_number(value)
        return str(value)

    def execute(self, sql):
        """Runs a write; returns the number of rows it touched."""
        translated = translate(self.check(sql), self.dialect)
        with self.lock:
            self._client[0] = True
            _RAISED.message = None
            self._raised[0] = None
            try:
                cursor = self.connection.execute(translated)
            except sqlite3.Error as error:
                raise self._error(error, sql)
            except (ValueError, TypeError, OverflowError) as error:
                raise SqlError(kvheld.NOT_HELD + "a value of a type the service has no rule for (%s)" % error)
            finally:
                self._client[0] = False
            self._row_count = cursor.rowcount
            if self._scopes and _IDENTITY_INSERT.match(translated):
                table = _IDENTITY_INSERT.match(translated).group(1).strip('[]"').upper()
                if table in self._identity_tables:
                    self._scope_identity = cursor.lastrowid
            return cursor.rowcount

    @contextlib.contextmanager
    def unit(self):
        """Statements that land together or not at all, as one call of the
        real service does: an exception inside takes back what they wrote."""
        with self.lock:
            self.connection.execute("SAVEPOINT service_call")
            self._scopes += 1
            try:
                yield
            except BaseException:
                self.connection.execute("ROLLBACK TO service_call")
                self.connection.execute("RELEASE service_call")
                raise
            finally:
                self._scopes -= 1
                if not self._scopes:
                    self._scope_identity = None
            self.connection.execute("RELEASE service_call")

    def raw(self, sql, params=()):
        """Plain SQLite access for seeds, procedures and test hooks."""
        with self.lock:
            cursor = self.connection.execute(sql, params)
            return cursor.fetchall() if cursor.description else cursor.rowcount


# ---------------------------------------------------------------- typed date columns

_TYPED_DATES_VERSION = "typed dates 2, no empty texts in Oracle, catalogue per dialect"
# The Julian days of 0001-01-01 and 9999-12-31: a number between them in a date
# column is taken for a date; the service itself writes no other.
JULIAN_FIRST = 1721425.5
JULIAN_LAST = 5373484.5
# SQL Server's datetime counts days from 1900-01-01; it holds 1753-01-01 to 9999-12-31.
SQLSERVER_FIRST_DAY = -53690
SQLSERVER_LAST_DAY = 2958463


def _date_columns(schema_text, skip):
    """{table: [date columns]} of the schema's CREATE TABLE statements, but those named in `skip`."""
    tables = {}
    for name, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        if name.upper() in skip:
            continue
        columns = re.findall(r"(?:^|,)\s*(\w+)\s+(?:DATE|DATETIME)\b", body, re.I)
        if columns:
            tables[name] = columns
    return tables


def _fn_sqlserver_date_text(value):
    """A text written into a SQL Server date column, as the date it names; None when it names none."""
    moment = parse_date_text(value) if isinstance(value, str) else None
    return None if moment is None else julian_from_datetime(moment)


def _date_triggers(schema_text, dialect, skip):
    """Triggers that give the date columns their database's type. A client's
    statement in Oracle may write no number (ORA-00932) and no text (ORA-01861:
    no text matches its default date format) into a DATE column; SQL Server
    stores a number as that many days after 1900-01-01 and a date text as its
    date, and refuses the rest. The service's own writes (seeds, test set-ups)
    are stored as SQL Server stores them in either dialect. A number between
    JULIAN_FIRST and JULIAN_LAST is taken for a date."""
    out = []
    for table, columns in _date_columns(schema_text, skip).items():
        for column in columns:
            value = "NEW.%s" % column
            number = "typeof(%s) IN ('integer', 'real')" % value
            not_date = "(%s AND NOT %s BETWEEN %r AND %r)" % (number, value, JULIAN_FIRST, JULIAN_LAST)
            days = "(%s AND %s < %r)" % (number, value, JULIAN_FIRST)
            for event in ("INSERT", "UPDATE OF %s" % column):
                name = "KV_DATE_%s_%s_%s" % (table, column, event.split()[0])
                checks = []
                if dialect == "oracle":
                    checks.append("SELECT RAISE(ABORT, 'ORA-00932: inconsistent datatypes: expected DATE got NUMBER') "
                                  "WHERE %s AND KV_CLIENT();" % number)
                    checks.append("SELECT RAISE(ABORT, 'ORA-01861: literal does not match format string') "
                                  "WHERE typeof(%s) = 'text' AND KV_CLIENT();" % value)
                checks.append("SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type "
                              "datetime.') WHERE %s AND NOT %s BETWEEN %d AND %d AND NOT %s BETWEEN %r AND %r;"
                              % (number, value, SQLSERVER_FIRST_DAY, SQLSERVER_LAST_DAY, value, JULIAN_FIRST,
                                 JULIAN_LAST))
                checks.append("SELECT RAISE(ABORT, 'Conversion failed when converting date and/or time from "
                              "character string.') WHERE typeof(%s) = 'text' AND KV_DATE_TEXT(%s) IS NULL;"
                              % (value, value))
                out.append("CREATE TRIGGER %s_CHECK BEFORE %s ON %s WHEN %s OR typeof(%s) = 'text' BEGIN %s END;"
                           % (name, event, table, not_date, value, " ".join(checks)))
                out.append(
                    "CREATE TRIGGER %s_STORE AFTER %s ON %s WHEN %s OR typeof(%s) = 'text' BEGIN "
                    "UPDATE %s SET %s = CASE WHEN typeof(%s) = 'text' THEN KV_DATE_TEXT(%s) "
                    "ELSE %r + %s END WHERE rowid = NEW.rowid; END;"
                    % (name, event, table, days, value, table, column, column, column, JULIAN_1900, column))
    if dialect == "oracle":
        out.extend(_empty_text_triggers(schema_text, skip))
    return "\n" + "\n".join(out) + "\n"


def _empty_text_triggers(schema_text, skip):
    """Oracle holds no empty text: one written (by a statement, a procedure or
    a seed) is stored as NULL, and refused by a NOT NULL column (ORA-01400)."""
    out = []
    for table, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        if table.upper() in skip:
            continue
        columns = re.findall(r"(?:^|,)\s*(\w+)\s+TEXT\b", body, re.I)
        if not columns:
            continue
        empty = " OR ".join("NEW.%s = ''" % column for column in columns)
        settle = ", ".join("%s = NULLIF(%s, '')" % (column, column) for column in columns)
        for event in ("INSERT", "UPDATE"):
            out.append("CREATE TRIGGER KV_EMPTY_%s_%s AFTER %s ON %s WHEN %s BEGIN UPDATE %s SET %s "
                       "WHERE rowid = NEW.rowid; END;" % (table, event, event, table, empty, table, settle))
    return out


# Dictionary views the client probes for optional columns: Oracle's (and its
# DUAL), and SQL Server's; each database has only its own.
_ORACLE_CATALOG_VIEWS = """
CREATE TABLE DUAL (DUMMY TEXT);
INSERT INTO DUAL VALUES ('X');
CREATE VIEW USER_TAB_COLUMNS AS
  SELECT UPPER(m.name) AS TABLE_NAME, UPPER(p.name) AS COLUMN_NAME, p.cid + 1 AS COLUMN_ID
  FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' AND UPPER(m.name) NOT IN (^OWN);
"""
# Their columns' types, as each database types them.
_CATALOG_TYPES = {
    "oracle": {"DUAL": {"DUMMY": kvtypes.TEXT},
               "USER_TAB_COLUMNS": {"TABLE_NAME": kvtypes.TEXT, "COLUMN_NAME": kvtypes.TEXT,
                                    "COLUMN_ID": kvtypes.INTEGER}},
    "sqlserver": {"SYSOBJECTS": {"ID": kvtypes.INTEGER, "NAME": kvtypes.TEXT, "XTYPE": kvtypes.TEXT},
                  "SYSCOLUMNS": {"ID": kvtypes.INTEGER, "NAME": kvtypes.TEXT}},
}
_SQLSERVER_CATALOG_VIEWS = """
CREATE VIEW SYSOBJECTS AS
  SELECT m.rowid AS ID, UPPER(m.name) AS NAME, 'U' AS XTYPE FROM sqlite_master m
  WHERE m.type = 'table' AND UPPER(m.name) NOT IN (^OWN);
CREATE VIEW SYSCOLUMNS AS
  SELECT m.rowid AS ID, UPPER(p.name) AS NAME
  FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' AND UPPER(m.name) NOT IN (^OWN);
"""
