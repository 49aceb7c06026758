"""SOAP 1.1 document/literal envelopes of the ad-production service.

Text rule, as the real service behaves: every character of a request text is
taken as it arrives (the client writes each byte above 127 of its UTF-8 text
as one character reference, so the service sees one character per byte) and
stored unchanged; answers are written as UTF-8. A text the client wrote thus
comes back to it byte for byte.
"""

import re
import xml.etree.ElementTree as ET

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12_ENV = "http://www.w3.org/2003/05/soap-envelope"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
SERVICE_NS = "KestrovanVelt"
ACTION_PREFIX = "KestrovanVelt/"


class SoapFault(Exception):
    """Answered as a SOAP Fault; `code` is Client, Server, MustUnderstand or
    VersionMismatch."""

    def __init__(self, code, text, http_status=500):
        Exception.__init__(self, text)
        self.code = code
        self.text = text
        self.http_status = http_status


class Request:
    """One parsed call: the operation, the header user and the request element."""

    def __init__(self, operation, user, element):
        self.operation = operation
        self.user = user
        self.element = element

    def _child(self, parent, name):
        if parent is None:
            return None
        return parent.find("{%s}%s" % (SERVICE_NS, name))

    @staticmethod
    def _is_nil(element):
        return element.get("{%s}nil" % XSI) in ("true", "1")

    def text(self, name, parent=None):
        """A text child of the request element (or of `parent`); None when
        absent or nil, "" when empty."""
        element = self._child(self.element if parent is None else parent, name)
        if element is None or self._is_nil(element):
            return None
        return element.text or ""

    def texts(self, name, parent=None):
        """Every child of that name, in order (a repeated field)."""
        parent = self.element if parent is None else parent
        if parent is None:
            return []
        return [None if self._is_nil(e) else (e.text or "")
                for e in parent.findall("{%s}%s" % (SERVICE_NS, name))]

    def number(self, name, parent=None):
        value = self.text(name, parent)
        if value is None or value.strip() == "":
            return 0
        try:
            return int(value.strip())
        except ValueError:
            raise SoapFault("Client", "%s: '%s' is not an integer" % (name, value))

    def flag(self, name, parent=None):
        value = (self.text(name, parent) or "").strip()
        if value in ("", "false", "0"):
            return False
        if value in ("true", "1"):
            return True
        raise SoapFault("Client", "%s: '%s' is not a boolean" % (name, value))

    def record(self, name="objRequest"):
        """The typed request record; a Client fault when it is missing."""
        element = self._child(self.element, name)
        if element is None or self._is_nil(element):
            raise SoapFault("Client", "%s: the request carries no %s" % (self.operation, name))
        return element


def parse_request(body, action_header, operations):
    """Checks the envelope and the header and returns the Request. `operations`
    is the set of operation names the service answers."""
    if action_header is None:
        raise SoapFault("Client", "The request has no SOAPAction header")
    action = action_header.strip()
    if len(action) >= 2 and action[0] == '"' and action[-1] == '"':
        action = action[1:-1]
    if not action.startswith(ACTION_PREFIX) or action[len(ACTION_PREFIX):] not in operations:
        raise SoapFault("Client", "Unknown SOAPAction: %s" % action)
    operation = action[len(ACTION_PREFIX):]
    if b"<!DOCTYPE" in body or b"<!ENTITY" in body:
        raise SoapFault("Client", "Document type declarations are not accepted")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as error:
        raise SoapFault("Client", "The request is not well-formed XML: %s" % error)
    if root.tag == "{%s}Envelope" % SOAP12_ENV:
        raise SoapFault("VersionMismatch", "Only SOAP 1.1 envelopes are accepted")
    if root.tag != "{%s}Envelope" % SOAP_ENV:
        raise SoapFault("VersionMismatch", "The document is not a SOAP 1.1 envelope")
    user = None
    body_element = None
    for part in root:
        if part.tag == "{%s}Header" % SOAP_ENV:
            for entry in part:
                if entry.tag == "{%s}KVUserAuthInfo" % SERVICE_NS:
                    name = entry.find("{%s}m_strUser" % SERVICE_NS)
                    user = None if name is None else (name.text or "")
                elif entry.get("{%s}mustUnderstand" % SOAP_ENV) in ("1", "true"):
                    raise SoapFault("MustUnderstand", "Header %s was not understood" % entry.tag)
        elif part.tag == "{%s}Body" % SOAP_ENV:
            body_element = part
    if body_element is None:
        raise SoapFault("Client", "The envelope has no Body")
    children = list(body_element)
    element = None
    if children:
        element = children[0]
        if element.tag != "{%s}%s" % (SERVICE_NS, operation):
            raise SoapFault("Client", "SOAPAction %s does not match the body element %s"
                            % (operation, element.tag))
    elif operation != "WS_IsOracleDSN":
        raise SoapFault("Client", "The Body holds no %s element" % operation)
    return Request(operation, user, element)


# The control characters an answer writes as references (all but tab and line feed).
_CONTROL = re.compile("[\x00-\x08\x0b-\x1f]")


def escape_text(text):
    out = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    # One scan in C, not a Python step per character: every answer goes through here.
    if _CONTROL.search(out):
        out = _CONTROL.sub(lambda match: "&#%d;" % ord(match.group()), out)
    return out


def element(name, content):
    """A child element; content is a text (escaped here), a list of children
    already written, or None (element left out)."""
    if content is None:
        return ""
    if isinstance(content, list):
        return "<%s>%s</%s>" % (name, "".join(content), name)
    return "<%s>%s</%s>" % (name, escape_text(content), name)


def envelope(operation, result_content):
    """The answer: the response element in the service namespace (as a
    default namespace, as the real service writes it) holding the result."""
    result = "" if result_content is None else element(operation + "Result", result_content)
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s" xmlns:xsi="%s" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema">'
            '<soap:Body><%sResponse xmlns="%s">%s</%sResponse></soap:Body></soap:Envelope>'
            % (SOAP_ENV, XSI, operation, SERVICE_NS, result, operation)).encode("utf-8")


def fault_envelope(code, text):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="%s"><soap:Body><soap:Fault>'
            '<faultcode>soap:%s</faultcode><faultstring>%s</faultstring><detail/>'
            '</soap:Fault></soap:Body></soap:Envelope>'
            % (SOAP_ENV, code, escape_text(text))).encode("utf-8")


def error_report(is_error=False, description=None, code=0):
    """The three leading children of every result derived from the error
    report record."""
    return [element("errorCode", str(code)),
            element("errorDescription", description),
            element("isError", "1" if is_error else "0")]
