// Message schema of the ad-production web service. soapcpp2 turns this file
// into the message classes, their serialisers and the call stubs at build
// time (client side only); nothing here is compiled by itself.
//
// Conventions, so that the wire carries the service's own names:
// - a schema name with "_" is given as a backtick tag ("Kestrovan:m_strUser"),
//   because soapcpp2 turns a bare "_" in a member name into "-";
// - every objRequest is declared as the request base, so that a derived
//   request is written with its own xsi:type;
// - texts and record pointers are optional (0): a null one is left out;
// - a repeated field is a count ($int __size...) followed by its array; a
//   char array after a count travels as one signed xsd:byte element per byte;
// - misspellings of the service schema ("Componet", "staustColor",
//   "lastAsscessedUserName") are kept: they are the service's element names.

//gsoap Kestrovan schema namespace:      KestrovanVelt
//gsoap Kestrovan schema elementForm:    qualified
//gsoap Kestrovan schema attributeForm:  unqualified
//gsoap Kestrovan service name:          KVWebservice
//gsoap Kestrovan service style:         document
//gsoap Kestrovan service encoding:      literal
//gsoap Kestrovan service location:      http://localhost:55286/WebService%202.0/KVWebservice.asmx


// Forward declarations, in the order the message code numbers its types.
class Kestrovan__KVUserAuthInfo;
class Kestrovan__CLoginResponse;
class Kestrovan__CDatabaseReader;
// In a soapcpp2 name _USCORE stands for an underscore and the first double underscore ends the
// namespace prefix. This class is therefore the schema type SearchInternet_TableResponse in the
// Kestrovan namespace.
class Kestrovan__SearchInternet_USCORETableResponse;
class Kestrovan__response;
class Kestrovan__ResizeAdResponse;
class Kestrovan__ResetPasswordResponse;
class Kestrovan__RestartAdResponse;
class Kestrovan__RevertStatusResponse;
class Kestrovan__AssociationResponse;
class Kestrovan__ComponentUsageResponse;
class Kestrovan__SearchComponentResponse;
class Kestrovan__ComponentInfo;
class Kestrovan__SearchPrePrint_USCORETableResponse;
class Kestrovan__PrePrint_USCORETableRow;
class Kestrovan__SearchDigital_USCORETableResponse;
class Kestrovan__Digital_USCORETableRow;
class Kestrovan__PreflightResponse;
class Kestrovan__CompPreflightResponse;
class Kestrovan__ExecuteProcedureResp;
class Kestrovan__ResponseParameterInfo;
class Kestrovan__ComponentInitResponse;
class Kestrovan__ImportAssociateCompResponse;
class Kestrovan__StatusListResponse;
class Kestrovan__IdNamePair2;
class Kestrovan__IdNamePair3;
class Kestrovan__ImageListResponse;
class Kestrovan__IdNamePair;
class Kestrovan__ProdStatusInfo;
class Kestrovan__QuilleryTextResponse;
class Kestrovan__BlobDataResponse;
class Kestrovan__AdBleedInfoResponse;
class Kestrovan__BoxDimensions;
class Kestrovan__SetFileAttributesResponse;
class Kestrovan__GetPreferenceValueResponse;
class Kestrovan__AdOutputStyleResponse;
class Kestrovan__LatestAdChangesResponse;
class Kestrovan__ComponentUsedCountResponse;
class Kestrovan__AdPreflightStatusResponse;
class Kestrovan__Internet_USCORETableRow;
class Kestrovan__CUpdateResponse;
class Kestrovan__CPreviewResponse;
// This request is declared ahead of Kestrovan__Request, from which it derives. That is enough for
// a forward declaration; the full definition of the base has to come before the full definitions
// of its derived classes, as it does further down.
class Kestrovan__SendMailProofRequest;
class Kestrovan__Request;
class Kestrovan__ImportAssociateCompRequest;
class Kestrovan__ComponentImportInfo;
class Kestrovan__AdDetail;
class Kestrovan__QuilleryTextRequest;
class Kestrovan__BlobDataRequest;
class Kestrovan__AdBleedInfoRequest;
class Kestrovan__SendMailCustomerRequest;
class Kestrovan__SendMailOutsourceRequest;
class Kestrovan__SetFileAttributesRequest;
class Kestrovan__ReactivateComponentRequest;
class Kestrovan__GetPreferenceValueRequest;
class Kestrovan__AdOutputStyleRequest;
class Kestrovan__ImageListRequest;
class Kestrovan__PreflightRequest;
class Kestrovan__CompPreflightRequest;
class Kestrovan__AdPreflightStatusRequest;
class Kestrovan__ExecuteProcedureReq;
class Kestrovan__LatestAdChangesRequest;
class Kestrovan__ResetPasswordRequest;
class Kestrovan__RestartAdRequest;
class Kestrovan__RevertStatusRequest;
class Kestrovan__AssociationRequest;
class Kestrovan__AssociationInfo;
class Kestrovan__ComponentUsageRequest;
// The name reads like an answer, but this is a request: it derives from Kestrovan__Request and
// goes out with the WS_ComponetUsedCount operation. The matching answer is
// Kestrovan__ComponentUsedCountResponse.
class Kestrovan__ComponentUsedCount;
class Kestrovan__SearchComponentRequest;
class Kestrovan__AdComponentSearchRequest;
class Kestrovan__ComponentInitRequest;
class Kestrovan__ChangeStatusRequest;
class Kestrovan__ResizeAdRequest;
class Kestrovan__CApproveResponse;
class Kestrovan__CMailResponse;
class Kestrovan__MakeAnnotatedPdfRequest;
class Kestrovan__AnnotatedPdfResponse;

// The authentication header entry of every call.
class Kestrovan__KVUserAuthInfo
{ public:
    char* m_strUser `Kestrovan:m_strUser`                        0;
    // The @ makes this an XML attribute instead of a child element. As a wildcard it takes
    // attributes that the class doesn't name, held as literal XML text.
    @_XML __anyAttribute;
    // A back pointer to the gSOAP context that manages the object. It is runtime state and isn't
    // written to the message. A base class that has it passes it on, so derived classes must not
    // declare it again.
    struct soap *soap;
};

// gSOAP knows this struct by its name: the header pointer of the context has this type, and its
// members become the entries of the SOAP header. There is one such struct for the whole service,
// so another header entry would have to be added here and not in a request.
struct SOAP_ENV__Header
{
    // The mustUnderstand qualifier puts the SOAP attribute of that name on the entry, so a
    // receiver that doesn't know the entry has to answer with a fault instead of ignoring it. The
    // entry goes out only if the pointer is set.
    mustUnderstand Kestrovan__KVUserAuthInfo* KVUserAuthInfo `Kestrovan:KVUserAuthInfo` 0;
};

// The login answer stands outside the Kestrovan__response family: it has no error code,
// description or error flag. Its outcome is m_nRetCode alone, which WsUserLogon passes on once the
// call itself has succeeded.
class Kestrovan__CLoginResponse
{ public:
    int m_nRetCode `Kestrovan:m_nRetCode`                        1;
    // Optional, so it may be null after a successful call; WsUserLogon reads it through Text
    // instead of assigning the pointer directly.
    char* m_strUser `Kestrovan:m_strUser`                        0;
    struct soap *soap;
};

// The rows of a select come back as one text of XML, not as typed records. The member must keep
// the same name as the one in Kestrovan__CPreviewResponse, because XmlSelect reads m_strXML from
// either type through one template.
class Kestrovan__CDatabaseReader
{ public:
    char* m_strXML `Kestrovan:m_strXML`                          0;
    struct soap *soap;
};

// Base of the typed answers. Its three members come first on the wire, before those of the derived
// class, and the derived classes also inherit the context pointer from it. A member added here
// would change the message of each derived answer.
class Kestrovan__response
{ public:
    int errorCode                                                1;
    // Null when the service sends no description, so test it before use; WsDoCompPreflight and
    // WsRevertStatus keep their earlier text in that case.
    char* errorDescription                                       0;
    // The error flag is an int, not a bool. WsExecuteProcedureRequest takes exactly 1 as a
    // failure, so a value such as 2 would not stop it from reading the outputs.
    int isError                                                  1;
    struct soap *soap;
};

// The typed counterpart of the XML select for internet ads: the rows arrive as records with one
// member for each column, along with the error members of the base.
class Kestrovan__SearchInternet_USCORETableResponse : public Kestrovan__response
{ public:
    $int __sizeInternet_Table;
    // An array of pointers, one for each row, with the length in the count before it. The array
    // and its rows belong to the soap context, so whatever has to outlive the call must be copied
    // out first.
    Kestrovan__Internet_USCORETableRow** Internet_Table `Kestrovan:Internet_Table` 0;
};

// The history id is 64-bit here, while the one in Kestrovan__CompPreflightResponse is a plain int.
// Code that handles both must not assume one width.
class Kestrovan__ResizeAdResponse : public Kestrovan__response
{ public:
    LONG64 historyId                                             1;
};

// The result of a password reset is a list of numbers and not a single one, which sets it apart
// from Kestrovan__RestartAdResponse below, whose member has the same name.
class Kestrovan__ResetPasswordResponse : public Kestrovan__response
{ public:
    $int __sizeretVal;
    // Read it only after testing both the pointer and the count. WsResetContactPersonPassword
    // takes element 0 and falls back to 0 when the list is missing or empty.
    LONG64* retVal                                               0;
};

// Here retVal is one required 64-bit number. Being a value and not a pointer it can't be null, so
// WsHandleRestartAd reads it without a test.
class Kestrovan__RestartAdResponse : public Kestrovan__response
{ public:
    LONG64 retVal                                                1;
};

// Both ids are 64-bit on the wire although WsRevertStatus gives its caller narrower values; the
// narrowing takes place there and not in this schema.
class Kestrovan__RevertStatusResponse : public Kestrovan__response
{ public:
    LONG64 historyId                                             1;
    LONG64 statusId                                              1;
};

// Same shape as the component usage answer that follows, yet a type of its own: the two have
// different schema names and can't be merged without changing what the messages are called.
class Kestrovan__AssociationResponse : public Kestrovan__response
{ public:
    bool isUpdated                                               1;
};

class Kestrovan__ComponentUsageResponse : public Kestrovan__response
{ public:
    bool isUpdated                                               1;
};

// Answer of both component searches, the general one and the one for a single ad's details. A
// change to it or to its records therefore affects two operations.
class Kestrovan__SearchComponentResponse : public Kestrovan__response
{ public:
    $int __sizecomponentInfo;
    // The entries are pointers, and an element marked as nil in the XML decodes to a null one, so
    // test each entry before reading it.
    Kestrovan__ComponentInfo** componentInfo                     0;
};

// One component found by a search. Most of its numbers and sizes are texts, and four of its
// members are byte arrays, so it can't be copied field by field into
// Kestrovan__ComponentImportInfo, where the counterparts are often ints.
class Kestrovan__ComponentInfo
{ public:
    char* compId                                                 0;
    $int __sizecompName;
    // Raw bytes with their length in __sizecompName, not a terminated string: read exactly that
    // many and never run strlen on it. A byte 0xE9 (233) doesn't fit a signed byte and travels as
    // -23, so it must be turned back into an unsigned value where its number matters.
    char* compName                                               0;
    $int __sizedescription;
    // A byte array like compName, with a count of its own. The count must stay directly in front
    // of the pointer, because soapcpp2 pairs the two by their position.
    char* description                                            0;
    // No count stands before this member, so it is an ordinary terminated string. The size is a
    // text here, while Kestrovan__ComponentImportInfo holds compSize as an int.
    char* compSize                                               0;
    char* dateCreated                                            0;
    char* graphicType                                            0;
    $int __sizeprodGroupName;
    // Bytes again, counted by __sizeprodGroupName. The texts around it are plain strings, so the
    // two kinds have to be told apart by the presence of a count.
    char* prodGroupName                                          0;
    char* status                                                 0;
    char* attribute                                              0;
    // The pixel counts are texts in a search result but ints, named xPixelCount and yPixelCount,
    // in an import; going from one to the other needs a conversion.
    char* xPixel                                                 0;
    char* yPixel                                                 0;
    // A text here, an int in Kestrovan__ComponentInitResponse, although both carry the name
    // prodGroupId.
    char* prodGroupId                                            0;
    $int __sizecompRootPath;
    // The path is also sent as counted bytes. It has no terminating zero of its own, so build a
    // string from the pointer and __sizecompRootPath before handing it to a file function.
    char* compRootPath                                           0;
    // An int although it reads like a yes or no, next to isCameraReady, which is a real bool. The
    // types follow the schema, and a swap would change the text that is written, since a bool goes
    // out as true or false.
    int isUsed                                                   1;
    bool isCameraReady                                           1;
    int colorContentType                                         1;
    int fileStatus                                               1;
    struct soap *soap;
};

// The preprint version of the typed select. It differs from the internet and digital answers in
// the row type, so the three can't share a decoder.
class Kestrovan__SearchPrePrint_USCORETableResponse : public Kestrovan__response
{ public:
    $int __sizePrePrint_Table;
    // The backtick tag is needed for the underscore in the element name. The tag and not the C++
    // name is what the incoming element is matched against, so a spelling error here would leave
    // the array empty without a compile error.
    Kestrovan__PrePrint_USCORETableRow** PrePrint_Table `Kestrovan:PrePrint_Table` 0;
};

// One row of the preprint select. The member names are the element names, upper case included, and
// XML names are case sensitive. Numbers are held by value: a number that didn't arrive can't be
// told from a real 0, while a missing text shows as a null pointer.
class Kestrovan__PrePrint_USCORETableRow
{ public:
    char* PREPRINTNUMBER                                         0;
    // Dates are carried as texts in these rows, so no date parsing takes place while decoding. The
    // reader has to interpret the format and must allow for null.
    char* DATEEXPECTED                                           0;
    char* PRINTERNOTES                                           0;
    int PREPRINTTYPEID                                           1;
    int SELLERID                                                 1;
    int ASSIGNEDTO                                               1;
    int PRODUCTID                                                1;
    char* STARTDATE                                              0;
    char* ENDDATE                                                0;
    char* CREATEDATE                                             0;
    int PREPRINTCOLORID                                          1;
    char* ACCOUNTNUMBER                                          0;
    char* NAME                                                   0;
    int EDITIONID                                                1;
    int ZONEID                                                   1;
    char* ADORDERNUMBER                                          0;
    int ISPUBLISHABLE                                            1;
    int QUOTEFLAG                                                1;
    int ORDERSTATUSID                                            1;
    int USERID                                                   1;
    int COMPLEXITYID                                             1;
    int ASSIGNEDPRODUCTIONGROUP                                  1;
    int PREPRINTID                                               1;
    // 64-bit, unlike the int columns around it. Storing it in an int can cut off the upper half.
    LONG64 DATEDIFFERENCE                                        1;
    int SIDES                                                    1;
    int PRODSTATUSID                                             1;
    int ADORDERID                                                1;
    // Also 64-bit, although the name suggests a yes or no. Compare the whole value with zero
    // instead of narrowing it first.
    LONG64 HASHADCHANGES                                         1;
    int ACCOUNTID                                                1;
    int PAGECOUNT                                                1;
    // Mixed case in an otherwise upper-case record, and the same in the two other row types.
    // Writing it as REPID would no longer match the element.
    int REPId                                                    1;
    char* TIMESTAMPSTATUS                                        0;
    int ISMANUSCRIPT                                             1;
    char* FILECREATORID                                          0;
    char* NOTES                                                  0;
    char* ACCOUNTXREFNUMBER                                      0;
    int HISTORYID                                                1;
    char* CUSTOMERNAME                                           0;
    int REBILLSOURCEORDERID                                      1;
    int PRIORITY                                                 1;
    // Width and depth are floats in this row, whereas the digital row sends its sizes as texts.
    // Test them with a tolerance, because a decimal such as 0.1 has no exact float form.
    float OVERRIDEWIDTH                                          1;
    float OVERRIDEDEPTH                                          1;
    int BLEEDFLAG                                                1;
    char* PICKUPNUMBER                                           0;
    int PRODMETHODID                                             1;
    int RANK                                                     1;
    struct soap *soap;
};

// The digital version of the typed select, built like the preprint one: the inherited error
// members first, then a count and the rows.
class Kestrovan__SearchDigital_USCORETableResponse : public Kestrovan__response
{ public:
    $int __sizeDigital_Table;
    Kestrovan__Digital_USCORETableRow** Digital_Table `Kestrovan:Digital_Table` 0;
};

// One row of the digital select. It shares many columns with the preprint row but has no common
// base with it, so code for both needs a template or two versions. A column that is added to one
// is not added to the other.
class Kestrovan__Digital_USCORETableRow
{ public:
    char* ADNUMBER                                               0;
    char* PRODCOMMENTS                                           0;
    int PRODSTATUSID                                             1;
    int ASSIGNEDTO                                               1;
    int PRODUCTID                                                1;
    char* RUNDATEFIRST                                           0;
    char* RUNDATELAST                                            0;
    char* STANDBYSTARTDATE                                       0;
    char* STANDBYENDDATE                                         0;
    char* STANDBYPRODDEADLINE                                    0;
    int ADID                                                     1;
    int ADORDERID                                                1;
    int VERSION                                                  1;
    char* PRODDEADLINE                                           0;
    // The number of columns is a float, so a fractional width is possible; a conversion to int
    // would turn 1.5 into 1.
    float NUMCOLUMNS                                             1;
    // The depth is a text while the number of columns just before it is a float. It needs parsing,
    // and a null test before that.
    char* PRODUCEDADDEPTH                                        0;
    int COLORTYPEID                                              1;
    char* ACCOUNTNUMBER                                          0;
    char* NAME                                                   0;
    int ACCOUNTID                                                1;
    int EDITIONID                                                1;
    int ZONEID                                                   1;
    char* ADORDERNUMBER                                          0;
    int ORDERSTATUSID                                            1;
    // A width as text, kept apart from AdWidth further down: both exist in the same row and are
    // two separate elements.
    char* PRODADWIDTH                                            0;
    char* FILECREATORID                                          0;
    char* PICKUPNUMBER                                           0;
    char* JOINTADNUMBER                                          0;
    int PLACEMENTID                                              1;
    int PRODMETHODID                                             1;
    int SELLERID                                                 1;
    int USERID                                                   1;
    int JOINTADCOUNT                                             1;
    int ASSIGNEDPRODUCTIONGROUP                                  1;
    // AdWidth and AdDepth are in mixed case, unlike their neighbours. They must stay so, because
    // the element name is taken from the member name where no tag is given.
    char* AdWidth                                                0;
    char* AdDepth                                                0;
    int ISPUBLISHABLE                                            1;
    int QUOTEFLAG                                                1;
    // The same 64-bit width as in the preprint row, so one variable type can take the value from
    // either row.
    LONG64 DATEDIFFERENCE                                        1;
    int COMPLEXITYID                                             1;
    int ADTYPEID                                                 1;
    LONG64 HASHADCHANGES                                         1;
    char* PROOFDEADLINE                                          0;
    int POSITIONID                                               1;
    int DOUBLETRUCKFLAG                                          1;
    int REPId                                                    1;
    char* TIMESTAMPSTATUS                                        0;
    int ISMANUSCRIPT                                             1;
    char* SORTTEXT                                               0;
    int BLEEDFLAG                                                1;
    char* EXTERNALADNUMBER                                       0;
    char* ACCOUNTXREFNUMBER                                      0;
    int HISTORYID                                                1;
    char* DELIVERYDATE                                           0;
    char* CREATEDATE                                             0;
    char* CUSTOMERNAME                                           0;
    int REBILLSOURCEORDERID                                      1;
    int PRIORITY                                                 1;
    int ISSTANDBY                                                1;
    int RANK                                                     1;
    struct soap *soap;
};

// Tells no more than whether something was updated, besides the inherited error members. The
// component preflight below has the same flag but adds a history id, so the two answers are not
// interchangeable.
class Kestrovan__PreflightResponse : public Kestrovan__response
{ public:
    bool isUpdated                                               1;
};

// WsDoCompPreflight turns the flag into 1 or 0 and takes over the history id as it is. The error
// members it also reads come from the base class.
class Kestrovan__CompPreflightResponse : public Kestrovan__response
{ public:
    bool isUpdated                                               1;
    // A plain int, so WsDoCompPreflight needs no narrowing, in contrast to the 64-bit history id
    // of a status revert.
    int historyId                                                1;
};

// The outputs of a stored procedure. With isError at 1 the caller's earlier outputs are kept even
// if this list is filled, so the inherited flag has to be looked at before the list.
class Kestrovan__ExecuteProcedureResp : public Kestrovan__response
{ public:
    $int __sizeparameters;
    // Pairs of name and value in the order the service sent them. WsExecuteProcedureRequest keeps
    // that order and turns a null entry into an empty pair, so positions stay meaningful.
    Kestrovan__ResponseParameterInfo** parameters                0;
};

// One output as two texts. Whatever type the procedure's parameter has, its value arrives as text
// and must be converted by the reader.
class Kestrovan__ResponseParameterInfo
{ public:
    char* parameterName                                          0;
    // May be null on its own while the name is set. After the copy in WsExecuteProcedureRequest
    // the two are read through Text, so its caller works with strings and not with these pointers.
    char* parameterValue                                         0;
    struct soap *soap;
};

// The component id leads this answer as a 64-bit number, while the import answer and
// Kestrovan__ComponentImportInfo hold such an id as an int. A value above 2147483647 could not be
// passed on from here to an import.
class Kestrovan__ComponentInitResponse : public Kestrovan__response
{ public:
    LONG64 componentId                                           1;
    int prodGroupId                                              1;
    int graphicTypeId                                            1;
    // The three paths are separate optional texts, each of which may be null without the others.
    // Unlike compRootPath in a search result they are ordinary strings without a count.
    char* originalPath                                           0;
    char* highresPath                                            0;
    char* lowresPath                                             0;
    // Required and held by value, so without an error in decoding it has a definite state; false
    // may also be the default of an element that was left out when the decoder isn't strict.
    bool canBeCameraReady                                        1;
    char* creatingUserName                                       0;
    char* modifyingUserName                                      0;
    char* lastAsscessedUserName                                  0;
};

// The answer to an import: the component id and whether an update was made. The id is an int here
// although the initialisation answer gives 64 bits.
class Kestrovan__ImportAssociateCompResponse : public Kestrovan__response
{ public:
    int componentId                                              1;
    bool isUpdated                                               1;
};

// Two independent lists in one answer, each with its own count. One may be empty while the other
// is filled, so each has to be tested by itself.
class Kestrovan__StatusListResponse : public Kestrovan__response
{ public:
    $int __sizecompStatusList;
    // The component statuses use Kestrovan__IdNamePair2 while the ad statuses use
    // Kestrovan__IdNamePair3, which has one member more. A loop written for one list doesn't
    // compile for the other without a template.
    Kestrovan__IdNamePair2** compStatusList                      0;
    $int __sizeadStatusList;
    Kestrovan__IdNamePair3** adStatusList                        0;
};

// Like Kestrovan__IdNamePair but with the name as counted bytes. The difference is in the message
// and not just in C++: this name is a run of number elements, the other is one text element.
class Kestrovan__IdNamePair2
{ public:
    char* id                                                     0;
    $int __sizename;
    // Not terminated; its length is __sizename. A name of three bytes "Neu" arrives as the
    // elements 78, 101 and 117.
    char* name                                                   0;
    struct soap *soap;
};

// Repeats the members of Kestrovan__IdNamePair2 instead of deriving from it, so a pointer to one
// can't be used for the other. A change to the shared part has to be made in both.
class Kestrovan__IdNamePair3
{ public:
    char* id                                                     0;
    $int __sizename;
    char* name                                                   0;
    // The setting is a text, not a bool, and may be null. A test of the pointer alone shows that
    // the element was there and says nothing about its content.
    char* DisallowManualSetting                                  0;
    struct soap *soap;
};

// The allowed images as plain id and name pairs, whose names are terminated strings in contrast to
// those of the status lists.
class Kestrovan__ImageListResponse : public Kestrovan__response
{ public:
    $int __sizeallowedImageList;
    Kestrovan__IdNamePair** allowedImageList                     0;
};

// The simple pair, and a base class too: Kestrovan__ProdStatusInfo extends it. A pointer to this
// type may thus refer to a larger object, so don't copy one by value where the added member
// matters.
class Kestrovan__IdNamePair
{ public:
    char* id                                                     0;
    char* name                                                   0;
    struct soap *soap;
};

// Adds a colour to the id and name it inherits. gSOAP picks a derived class by the xsi:type of an
// element, so an object of this type can arrive behind a Kestrovan__IdNamePair pointer.
class Kestrovan__ProdStatusInfo : public Kestrovan__IdNamePair
{ public:
    char* staustColor                                            0;
};

// A single text on top of the error members. Null means that no text was sent, which differs from
// an empty string.
class Kestrovan__QuilleryTextResponse : public Kestrovan__response
{ public:
    char* quilleryText                                           0;
};

// Eight optional long texts. WsGetAdBlobData copies those that are present and leaves the caller's
// others alone, so a new text must be added both here and to the table there. The operation is
// called with UTF-8 input, so their bytes may be parts of multibyte characters.
class Kestrovan__BlobDataResponse : public Kestrovan__response
{ public:
    char* adOrderMsg                                             0;
    char* adProdComment                                          0;
    // The texts with KV in their names stand beside those without as separate elements. None
    // replaces another: each is copied to a member of its own in WsGetAdBlobData.
    char* adKVProdComment                                        0;
    char* adOrderNotes                                           0;
    char* adKVOrderNotes                                         0;
    char* adOrderInvText                                         0;
    char* adContentText                                          0;
    char* adManusText                                            0;
};

// Three sets of margins, each behind a pointer and each optional. An answer may hold the trim of
// the page without the bleed of the ad, so check the pointer of the set that is about to be read.
class Kestrovan__AdBleedInfoResponse : public Kestrovan__response
{ public:
    Kestrovan__BoxDimensions* pageBleedMargins                   0;
    Kestrovan__BoxDimensions* adBleedMargins                     0;
    Kestrovan__BoxDimensions* pageTrimMargins                    0;
    // One unit stands for the whole answer, not one for each set, so it has to be passed along
    // whenever a Kestrovan__BoxDimensions is handed on by itself.
    int unit                                                     1;
};

// Four required doubles. Either the whole record is there or the pointer to it is null; within a
// record a margin of 0 is an ordinary value and no sign of a missing one.
class Kestrovan__BoxDimensions
{ public:
    double top                                                   1;
    // The order is top, left, right, bottom. Elements are written in the order of declaration, and
    // an initialiser list would follow it too, so don't sort these members.
    double left                                                  1;
    double right                                                 1;
    double bottom                                                1;
    struct soap *soap;
};

// The same four flags as in the request of this operation, so a caller can compare what it asked
// for with what came back, one by one.
class Kestrovan__SetFileAttributesResponse : public Kestrovan__response
{ public:
    bool isReadOnly                                              1;
    bool isHidden                                                1;
    bool isCompressed                                            1;
    bool isEncrypted                                             1;
};

// A preference can have several values, so the answer is a list even when the caller wants one.
// Check the count before taking the first.
class Kestrovan__GetPreferenceValueResponse : public Kestrovan__response
{ public:
    $int __sizepreferenceValue;
    // An array of string pointers: the count gives the number of strings and not of characters,
    // although the declaration looks close to that of a counted byte array, which has one star
    // less.
    char** preferenceValue                                       0;
};

// Output styles as a plain list of texts, without ids. The order in which the service sends them
// is kept in the array.
class Kestrovan__AdOutputStyleResponse : public Kestrovan__response
{ public:
    $int __sizeOutputStyles;
    char** OutputStyles                                          0;
};

// Seven separate ints, one for each kind of change, rather than a bit mask. Several may be set in
// the same answer, so test each of them and don't stop at the first.
class Kestrovan__LatestAdChangesResponse : public Kestrovan__response
{ public:
    int SizeChange                                               1;
    int Killed                                                   1;
    int ColorChange                                              1;
    int Cameraready                                              1;
    int PickupChange                                             1;
    int ProdMethodChange                                         1;
    int ManusTextChange                                          1;
};

// The count is meaningful only if the call and the service both report success: an answer that
// leaves the element out can decode to 0, which looks like a component that isn't used.
class Kestrovan__ComponentUsedCountResponse : public Kestrovan__response
{ public:
    int UsedCount                                                1;
};

// A single int beside the inherited error members. Its name has the prefix ad, in contrast to
// preflightStatus in the request of the component preflight.
class Kestrovan__AdPreflightStatusResponse : public Kestrovan__response
{ public:
    int adPreflightStatus                                        1;
};

// One row of the internet select. Apart from shared columns such as the account and the priority
// it describes campaign units, and some shared ideas have other names here, so rows of the three
// kinds can't be read by one list of names.
class Kestrovan__Internet_USCORETableRow
{ public:
    int CAMPAIGNTYPEID                                           1;
    int CAMPAIGNCATID                                            1;
    int VIEWTYPE                                                 1;
    int QUANTITYREQUESTED                                        1;
    char* STARTDATE                                              0;
    char* ENDDATE                                                0;
    char* CREATEDATE                                             0;
    char* CAMPAIGNNUMBER                                         0;
    char* NOTES                                                  0;
    int INTERNALNOTESID                                          1;
    int CAMPAIGNUNITID                                           1;
    char* CREATIVELOCATION                                       0;
    char* CLICKTHRU                                              0;
    char* EXTRAHTML                                              0;
    char* ALTTEXT                                                0;
    int SITEID                                                   1;
    int SECTIONID                                                1;
    int PAGEID                                                   1;
    char* ADORDERNUMBER                                          0;
    int ORDERSTATUSID                                            1;
    int SELLERID                                                 1;
    int ISPUBLISHABLE                                            1;
    int QUOTEFLAG                                                1;
    int REPId                                                    1;
    char* ACCOUNTNUMBER                                          0;
    char* CUSTOMERNAME                                           0;
    int ACCOUNTID                                                1;
    // This name ends in ID, while the print and digital rows call their column
    // ASSIGNEDPRODUCTIONGROUP. The element name must be kept as it is, even though code that
    // compares the rows would be simpler otherwise.
    int ASSIGNEDPRODUCTIONGROUPID                                1;
    // Named STATUSID here but PRODSTATUSID in the preprint and digital rows.
    int STATUSID                                                 1;
    int ASSIGNEDTO                                               1;
    char* ACCOUNTXREFNUMBER                                      0;
    int INTERNETUNITID                                           1;
    int CAMPAIGNID                                               1;
    int PRIORITY                                                 1;
    int RANK                                                     1;
    int INTERNETINFOID                                           1;
    char* FILECREATORID                                          0;
    int PRODMETHODID                                             1;
    int COMPLEXITYID                                             1;
    int CONTENTTYPEID                                            1;
    int LOCKEDBYUSERID                                           1;
    struct soap *soap;
};

// A bare success flag shared by three operations: the database write, the restart of the automatic
// pickup and the reactivation of a component. It carries no error members, so a false comes
// without a reason.
class Kestrovan__CUpdateResponse
{ public:
    bool m_bUpdate `Kestrovan:m_bUpdate`                         1;
    struct soap *soap;
};

// Has the same layout as Kestrovan__CDatabaseReader but is a separate schema type, so the two stay
// separate classes. The common name of the member is what holds the shared select code together.
class Kestrovan__CPreviewResponse
{ public:
    char* m_strXML `Kestrovan:m_strXML`                          0;
    struct soap *soap;
};

// Base of most requests and the declared type of their objRequest. soapcpp2 gives classes virtual
// serialisers, and through them a base pointer writes the whole derived object. The pointer must
// therefore refer to the derived object itself and not to a copy cut down to this base.
class Kestrovan__Request
{ public:
    char* userId                                                 0;
    struct soap *soap;
};

// Mail request with three lists of recipients. It has no sender or application id, which the
// customer mail request does have, so neither can stand in for the other.
class Kestrovan__SendMailProofRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    int isPreprint                                               1;
    int sides                                                    1;
    char* notes                                                  0;
    char* commentsForHistory                                     0;
    $int __sizetoEmailIdList;
    // The recipients are an array of strings, counted by the member before it. To send none, leave
    // the count at 0 and the pointer null; each of the three lists has its own count, and mixing
    // them up would read past the end of an array.
    char** toEmailIdList                                         0;
    $int __sizeccEmailIdList;
    char** ccEmailIdList                                         0;
    $int __sizebccEmailIdList;
    char** bccEmailIdList                                        0;
    char* strCustNum                                             0;
    int IsCustLinkLogin                                          1;
};

// Joins two records in one request: the component to import and the ad it belongs to. Both are
// pointers and must stay valid until the request has been written.
class Kestrovan__ImportAssociateCompRequest : public Kestrovan__Request
{ public:
    Kestrovan__ComponentImportInfo* compInfo                     0;
    // Optional in the schema: when it is null the element is left out and the message still counts
    // as well formed, so gSOAP gives no warning about a missing ad.
    Kestrovan__AdDetail* adDetail                                0;
};

// The full record of a component for an import. Its ints, floats and 64-bit member are written
// whatever their value, so each must be initialised: a forgotten one is sent as a value and not
// left out. Only the texts can be omitted, by a null pointer.
class Kestrovan__ComponentImportInfo
{ public:
    int compId                                                   1;
    char* compName                                               0;
    char* description                                            0;
    // protected is a C++ keyword and can't be a member name, hence the underscore at the end. The
    // tag gives back the real element name.
    int protected_ `Kestrovan:protected`                         1;
    int exclusiveCustomerUsage                                   1;
    char* notes                                                  0;
    char* dateCreated                                            0;
    char* dateLastModified                                       0;
    int colorContentType                                         1;
    int graphicType                                              1;
    int xdpi                                                     1;
    int xPixelCount                                              1;
    int ydpi                                                     1;
    int yPixelCount                                              1;
    // The flag and the value are two members, so a value can be present while its flag is 0. Set
    // both when changing one.
    int placeHolderFlag                                          1;
    int placeHolderValue                                         1;
    char* externalName                                           0;
    int graphicRateType                                          1;
    char* countedLinetext                                        0;
    int overrideGraphicChargeFlag                                1;
    // Belongs to the flag just before it. Both are required elements, so the amount goes out even
    // when the flag is 0; the cost per unit below is built the same way.
    float overrideGraphicChargeAmount                            1;
    int overrideCostPerUnitFlag                                  1;
    float overrideCostPerUnitAmount                              1;
    char* dateLastAccessed                                       0;
    int creatingUserId                                           1;
    int lastModifiedUserId                                       1;
    int lastAccessedUserId                                       1;
    int opiStatus                                                1;
    char* constDescription                                       0;
    // 64-bit because an unsigned 32-bit sum such as 4294967295 would turn negative in an int.
    // crcValue in Kestrovan__ComponentInitRequest has the same width.
    LONG64 checksum                                              1;
    char* shortInfo                                              0;
    char* macType                                                0;
    char* macCreator                                             0;
    char* logoReplacementText                                    0;
    int internetGraphicOnlyFlag                                  1;
    int creatingCustId                                           1;
    int logoStatusId                                             1;
    int totalTime                                                1;
    int overrideOrderBasedFlag                                   1;
    int noAdditionalFlatChargeFlag                               1;
    int assignedProductionGroup                                  1;
    int statusId                                                 1;
    int attributeId                                              1;
    int watchFolderId                                            1;
    int compSize                                                 1;
    int associationCount                                         1;
    int usedCount                                                1;
    // The camera-ready state is an int here but a bool in Kestrovan__ComponentInfo, so it needs an
    // explicit conversion when a found component is sent back.
    int cameraReadyFlag                                          1;
    struct soap *soap;
};

// Names an ad by its number together with two flags for its kind. Three requests embed it by
// pointer: the import, the ad preflight status and the component search on an ad. A change here
// reaches all three messages.
class Kestrovan__AdDetail
{ public:
    char* adNumber                                               0;
    // The two flags are independent ints, so the type doesn't stop a caller from setting both.
    // Both are always sent, also when they are 0.
    int preprintFlag                                             1;
    int internetadFlag                                           1;
    struct soap *soap;
};

// Needs no more than the ad number besides the inherited user id, which is written before it.
class Kestrovan__QuilleryTextRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
};

// Serves reading and writing of the notes in one type, with IsUpdate as the switch between them.
// WsGetAdBlobData fills each member, from the call record except for the user id and IsKVRequest.
class Kestrovan__BlobDataRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    // The names start with a capital, while adNumber doesn't. Both spellings are element names and
    // can't be made uniform.
    bool IsDigital                                               1;
    bool IsInternet                                              1;
    int InternalNotesId                                          1;
    bool IsUpdate                                                1;
    int NotesId                                                  1;
    // A null pointer leaves the element out, which is not the same message as an empty text.
    // WsGetAdBlobData chooses between them through IfAny.
    char* Notes                                                  0;
    bool IsKVRequest                                             1;
};

// Here the preprint flag is a bool named IsPreprint, while other requests use an int under the
// name preprintFlag, isPreprint or PrePrint. Check the type of each request before copying code
// from another one.
class Kestrovan__AdBleedInfoRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    bool IsPreprint                                              1;
};

// Resembles the proofing mail but adds an application id and a sender, and has no history comment
// or customer number. The three recipient lists work as they do there.
class Kestrovan__SendMailCustomerRequest : public Kestrovan__Request
{ public:
    int appId                                                    1;
    char* adNumber                                               0;
    int isPreprint                                               1;
    int sides                                                    1;
    char* notes                                                  0;
    char* fromEmailId                                            0;
    $int __sizetoEmailIdList;
    char** toEmailIdList                                         0;
    $int __sizeccEmailIdList;
    char** ccEmailIdList                                         0;
    $int __sizebccEmailIdList;
    char** bccEmailIdList                                        0;
};

// This mail has one recipient text in place of the three counted lists, and it also reports on an
// FTP upload. It repeats the user id of its base as described at that member.
class Kestrovan__SendMailOutsourceRequest : public Kestrovan__Request
{ public:
    int appId                                                    1;
    // A second member of this name next to the inherited one, which it hides. Assigning userId
    // through this class sets this member; the one in the base needs the qualified name
    // Kestrovan__Request::userId.
    char* userId                                                 0;
    char* outsourceaction                                        0;
    char* adNumber                                               0;
    int isPreprint                                               1;
    char* ftpLocation                                            0;
    int isftpUploadSuccess                                       1;
    char* manualcomments                                         0;
    char* ToEmailId                                              0;
    char* fromEmailId                                            0;
    int isInternet                                               1;
};

// The four attributes are required bools, so a request states all of them. A caller that wants to
// change one must fill in the present state of the others, or they are sent as false or whatever
// they hold.
class Kestrovan__SetFileAttributesRequest : public Kestrovan__Request
{ public:
    char* filePath                                               0;
    bool isReadOnly                                              1;
    bool isHidden                                                1;
    bool isCompressed                                            1;
    bool isEncrypted                                             1;
};

// The component id is a text here, as in a search, but an int in the preflight and the used count
// requests.
class Kestrovan__ReactivateComponentRequest : public Kestrovan__Request
{ public:
    char* componentId                                            0;
};

// Looks up one preference by name for one ad. The answer can hold several values, so a single name
// doesn't imply a single result.
class Kestrovan__GetPreferenceValueRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    char* preferenceName                                         0;
};

// The ad number is spelled Adnumber in this request and in Kestrovan__ImageListRequest, but
// adNumber in most others. C++ catches a wrong member name; a changed declaration would show only
// in the message.
class Kestrovan__AdOutputStyleRequest : public Kestrovan__Request
{ public:
    char* Adnumber                                               0;
    int PrePrint                                                 1;
    int OutputType                                               1;
};

// Selects by ad, by two int flags for its kind and by an optional campaign unit. The unit can be
// left null, while the flags are always written.
class Kestrovan__ImageListRequest : public Kestrovan__Request
{ public:
    char* Adnumber                                               0;
    int PrePrint                                                 1;
    int InternetAd                                               1;
    char* CampaignUnit                                           0;
};

// Preflight of an ad page. The component preflight below has a similar list, but it names a
// component by int and also sends a status, which this one lacks.
class Kestrovan__PreflightRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    int preprintFlag                                             1;
    int applicationId                                            1;
    int pageNumber                                               1;
    char* actionName                                             0;
};

// Filled by WsDoCompPreflight. The ints are sent as they are, while the user id and the action
// name go through IfAny, since they are the two members that can be left out.
class Kestrovan__CompPreflightRequest : public Kestrovan__Request
{ public:
    int componentId                                              1;
    int applicationId                                            1;
    int preflightStatus                                          1;
    char* actionName                                             0;
};

// Puts the ad into a nested record and not into members of its own, so adDetail has to be built
// first and must live until the call is over.
class Kestrovan__AdPreflightStatusRequest : public Kestrovan__Request
{ public:
    Kestrovan__AdDetail* adDetail                                0;
    char* actionName                                             0;
};

// The values go out as a list without names, so their position is what ties each to a parameter.
// They are all texts, whatever type the procedure expects.
class Kestrovan__ExecuteProcedureReq : public Kestrovan__Request
{ public:
    $int __sizeparameterValue;
    // Points at an array that the caller owns. gSOAP doesn't copy it while the request is filled,
    // which is why WsExecuteProcedureRequest keeps the vector outside its lambda.
    char** parameterValue                                        0;
    char* procedureName                                          0;
    // Tells the service how many outputs to expect. The answer has its own count, and
    // WsExecuteProcedureRequest goes by that one when it reads them.
    int noOfOutputParams                                         1;
};

// The spelling is AdNumber here, a third form next to adNumber and Adnumber.
class Kestrovan__LatestAdChangesRequest : public Kestrovan__Request
{ public:
    char* AdNumber                                               0;
    int PrePrint                                                 1;
};

// Sets one password for a list of contacts: the ids are an array, the password is a single text.
// The answer is a list as well.
class Kestrovan__ResetPasswordRequest : public Kestrovan__Request
{ public:
    $int __sizearrContactPersonId;
    // The ids are texts. The count before them must be the length of this array;
    // WsResetContactPersonPassword takes both from one vector.
    char** arrContactPersonId                                    0;
    char* password                                               0;
    bool bCorvexChangePassword                                   1;
};

// Restarts an ad that is named by a text id, with the new status and the action as ints.
// WsHandleRestartAd sends the four texts, user id included, through IfAny.
class Kestrovan__RestartAdRequest : public Kestrovan__Request
{ public:
    char* AdInfoId                                               0;
    int NewStatusId                                              1;
    char* Comments                                               0;
    char* WorkStation                                            0;
    int ActionId                                                 1;
    int IsPreprint                                               1;
};

// The ad is named by an int in this request, unlike the text id of a restart. The value is
// required, so an id of 0 would be sent like any other.
class Kestrovan__RevertStatusRequest : public Kestrovan__Request
{ public:
    int adInfoId                                                 1;
    int preprintFlag                                             1;
    // Spelled with a small w, while the restart request has WorkStation. They are different
    // element names in different types.
    char* workStation                                            0;
};

// A wrapper around one record. The details of the association are in Kestrovan__AssociationInfo,
// and the user id comes from the base.
class Kestrovan__AssociationRequest : public Kestrovan__Request
{ public:
    Kestrovan__AssociationInfo* associationInfo                  0;
};

// Ties one ad to any number of components. It isn't a request itself, so it has no user id and
// declares its own context pointer.
class Kestrovan__AssociationInfo
{ public:
    int adInfoId                                                 1;
    int preprintFlag                                             1;
    char* adNumber                                               0;
    $int __sizecomponentId;
    // An array of numbers, not of pointers: no entry can be null, and the count is the sole guard
    // against reading past the end.
    int* componentId                                             0;
    int opCode                                                   1;
    int isUsed                                                   1;
    // A single text, because no count stands directly before it. It is neither the bool of
    // Kestrovan__ComponentInfo nor a list parallel to componentId.
    char* isCameraReady                                          0;
    struct soap *soap;
};

// Carries an ad and a list of component ids directly, without the nested record that an
// association uses. There is no member for the kind of operation either.
class Kestrovan__ComponentUsageRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    int preprintFlag                                             1;
    $int __sizecomponentId;
    int* componentId                                             0;
};

// Asks about one component by its int id. The name must stay although it doesn't end in Request,
// since it is written as the xsi:type.
class Kestrovan__ComponentUsedCount : public Kestrovan__Request
{ public:
    int componentId                                              1;
};

// Search by several criteria at once. The texts can be left out one by one, but the flags are
// required and are sent with each search, so an unused flag must still be given a definite value.
class Kestrovan__SearchComponentRequest : public Kestrovan__Request
{ public:
    $int __sizecompName;
    // Search text as counted bytes, sent as one signed number for each byte: "Logo" becomes 76,
    // 111, 103 and 111. The count must not include a terminating zero, or a further element 0
    // would be sent.
    char* compName                                               0;
    $int __sizedescription;
    char* description                                            0;
    char* adNumber                                               0;
    char* secAdNumber                                            0;
    char* componentId                                            0;
    char* graphicType                                            0;
    // The four switches are separate bools and can be combined freely as far as the type goes;
    // internetadFlag after them is an int.
    bool isCustomerSearch                                        1;
    bool isSearchOnAd                                            1;
    bool isShowArchComp                                          1;
    bool isSearchInUserPrdGrp                                    1;
    int internetadFlag                                           1;
};

// Searches the components of one ad, given as a Kestrovan__AdDetail. Its answer has the same type
// as that of the general search, so the result can be read by the same code.
class Kestrovan__AdComponentSearchRequest : public Kestrovan__Request
{ public:
    Kestrovan__AdDetail* adDetail                                0;
    bool bShowArchComp                                           1;
};

// Asks for a component to be set up from an ad, a file extension and a checksum. The answer brings
// the new component id together with the paths.
class Kestrovan__ComponentInitRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    int preprintFlag                                             1;
    char* extension                                              0;
    // Signed 64-bit, so a 32-bit checksum such as 0xFFFFFFFF is sent as 4294967295 and not as -1,
    // provided it is widened from an unsigned type.
    LONG64 crcValue                                              1;
};

// Both a request of its own shape and the base of the resize request. A member added here would
// also appear in each resize message, before the three sizes.
class Kestrovan__ChangeStatusRequest : public Kestrovan__Request
{ public:
    char* adNumber                                               0;
    char* adId                                                   0;
    int preprintFlag                                             1;
    // The status is a text in this request but an int, NewStatusId, when an ad is restarted.
    char* newStatusId                                            0;
    char* comments                                               0;
};

// Derives from Kestrovan__Request by way of the status request, so on the wire the user id comes
// first, then the ad, the status and the comments, and the sizes last. A resize thus also has the
// members of a status change to fill.
class Kestrovan__ResizeAdRequest : public Kestrovan__ChangeStatusRequest
{ public:
    int producedWidth                                            1;
    int producedDepth                                            1;
    int noOfColumns                                              1;
};

// Answer to the proofing mail: a history id and nothing else. Without error members, a failure has
// to be recognised by the code of the call or by a missing record.
class Kestrovan__CApproveResponse
{ public:
    LONG64 m_nHistoryId `Kestrovan:m_nHistoryId`                 1;
    struct soap *soap;
};

// Has the same content as the approval answer above but another type name. It is shared by the
// mails to the sales representative, the customer and the outsourcer.
class Kestrovan__CMailResponse
{ public:
    LONG64 m_nHistoryId `Kestrovan:m_nHistoryId`                 1;
    struct soap *soap;
};

// Stands outside the request family: it has no user id, and it declares the context pointer
// itself. For that reason it can't be passed where a Kestrovan__Request pointer is expected.
class Kestrovan__MakeAnnotatedPdfRequest
{ public:
    int Adid                                                     1;
    char* AdNumber                                               0;
    int preprintFlag                                             1;
    int pageNumber                                               1;
    char* ProofPdfFile                                           0;
    struct soap *soap;
};

// Also without the common error members. The bool and the file text are independent of each other,
// so test the pointer even when the flag is true.
class Kestrovan__AnnotatedPdfResponse
{ public:
    char* AnnotatedPdfFile                                       0;
    bool IsAnnotatedPdfCreated                                   1;
    struct soap *soap;
};
// Operation elements: the request and response element of each operation.

class _Kestrovan__WS_USCOREGetVersionInfo
{ public:
    struct soap *soap;
};

// The underscore at the front of the class name marks an element and not a type, so gSOAP writes
// it without an xsi:type. The result is a text directly in the response, with no record in
// between.
class _Kestrovan__WS_USCOREGetVersionInfoResponse
{ public:
    char* WS_GetVersionInfoResult `Kestrovan:WS_GetVersionInfoResult` 0;
    struct soap *soap;
};

// User and password are two plain members of the body. They are separate from
// Kestrovan__KVUserAuthInfo, which travels in the SOAP header and carries a user name alone.
class _Kestrovan__WS_USCOREUserLogon
{ public:
    char* strUser                                                0;
    char* strPassword                                            0;
    struct soap *soap;
};

// The login record is behind a pointer that can be null even though the call succeeded;
// WsUserLogon then returns kWsNoResult.
class _Kestrovan__WS_USCOREUserLogonResponse
{ public:
    Kestrovan__CLoginResponse* WS_UserLogonResult `Kestrovan:WS_UserLogonResult` 0;
    struct soap *soap;
};

// This operation takes no input. WsIsOracleDSN passes a null pointer of this type, so no object is
// created and the class is there to give the pointer a type.
class _Kestrovan__WS_USCOREIsOracleDSN
{ public:
    struct soap *soap;
};

// The result is a bool held by value. There is no null to show a missing answer, so the return
// code of the call has to be checked before the value is used.
class _Kestrovan__WS_USCOREIsOracleDSNResponse
{ public:
    bool WS_IsOracleDSNResult `Kestrovan:WS_IsOracleDSNResult`   1;
    struct soap *soap;
};

// The query goes out as one text. It uses the same member name as the preview and the write, but
// each operation has its own element class because the class name is the name of the body element.
class _Kestrovan__WS_USCOREExecuteSelect
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecuteSelectResponse
{ public:
    Kestrovan__CDatabaseReader* WS_ExecuteSelectResult `Kestrovan:WS_ExecuteSelectResult` 0;
    struct soap *soap;
};

// Takes a query like the XML select, but the answer is a set of typed rows. The choice of
// operation therefore decides which columns can be received: one that the row class doesn't
// declare has no place to go.
class _Kestrovan__WS_USCOREExecuteInternetSelect
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecuteInternetSelectResponse
{ public:
    Kestrovan__SearchInternet_USCORETableResponse* WS_ExecuteInternetSelectResult `Kestrovan:WS_ExecuteInternetSelectResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecuteDigitalSelect
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

// The result pointer, the inherited error flag and the row count are three separate levels. Look
// at them in that order before reading a row.
class _Kestrovan__WS_USCOREExecuteDigitalSelectResponse
{ public:
    Kestrovan__SearchDigital_USCORETableResponse* WS_ExecuteDigitalSelectResult `Kestrovan:WS_ExecuteDigitalSelectResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecutePrePrintSelect
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecutePrePrintSelectResponse
{ public:
    Kestrovan__SearchPrePrint_USCORETableResponse* WS_ExecutePrePrintSelectResult `Kestrovan:WS_ExecutePrePrintSelectResult` 0;
    struct soap *soap;
};

// Sends a statement that changes data. It looks just like a select in its layout, so nothing in
// the type keeps the two apart; the operation that is called does.
class _Kestrovan__WS_USCOREDoDatabaseWrite
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

// A null result means that the service gave no verdict on the write, which WsDoDatabaseWrite
// reports as kWsNoResult and not as an update that failed.
class _Kestrovan__WS_USCOREDoDatabaseWriteResponse
{ public:
    Kestrovan__CUpdateResponse* WS_DoDatabaseWriteResult `Kestrovan:WS_DoDatabaseWriteResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetPreview
{ public:
    char* strQuery                                               0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetPreviewResponse
{ public:
    Kestrovan__CPreviewResponse* WS_GetPreviewResult `Kestrovan:WS_GetPreviewResult` 0;
    struct soap *soap;
};

// objRequest has the type of the base, while the object behind it has to be the one named beside
// it. The compiler accepts any other derived request too, so a wrong choice shows only when the
// service reads the xsi:type.
class _Kestrovan__WS_USCORESendMailForProofing
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__SendMailProofRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESendMailForProofingResponse
{ public:
    Kestrovan__CApproveResponse* WS_SendMailForProofingResult `Kestrovan:WS_SendMailForProofingResult` 0;
    struct soap *soap;
};

// Differs from the other mail operations: the content is one text of XML and not a typed request,
// so the schema here doesn't describe or check what is in it.
class _Kestrovan__WS_USCORESendMailToSalesRep
{ public:
    char* strXML                                                 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCORESendMailToSalesRepResponse
{ public:
    Kestrovan__CMailResponse* WS_SendMailToSalesRepResult `Kestrovan:WS_SendMailToSalesRepResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCORESendMailToCustomer
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__SendMailCustomerRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESendMailToCustomerResponse
{ public:
    Kestrovan__CMailResponse* WS_SendMailToCustomerResult `Kestrovan:WS_SendMailToCustomerResult` 0;
    struct soap *soap;
};

// The mail request behind this pointer has a user id of its own that hides the inherited one. When
// setting it through the base pointer, only the inherited one is reached.
class _Kestrovan__WS_USCORESendMailToOutsourcer
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__SendMailOutsourceRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESendMailToOutsourcerResponse
{ public:
    Kestrovan__CMailResponse* WS_SendMailToOutsourcerResult `Kestrovan:WS_SendMailToOutsourcerResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCORESearchComponentInfo
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__SearchComponentRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESearchComponentInfoResponse
{ public:
    Kestrovan__SearchComponentResponse* WS_SearchComponentInfoResult `Kestrovan:WS_SearchComponentInfoResult` 0;
    struct soap *soap;
};

// Has the same kind of answer as the component search before it but expects another request
// object, so the two calls differ in what is put behind objRequest.
class _Kestrovan__WS_USCORESearchAdComponentInfo
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__AdComponentSearchRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESearchAdComponentInfoResponse
{ public:
    Kestrovan__SearchComponentResponse* WS_SearchAdComponentInfoResult `Kestrovan:WS_SearchAdComponentInfoResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleAssociation
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__AssociationRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleAssociationResponse
{ public:
    Kestrovan__AssociationResponse* WS_HandleAssociationResult `Kestrovan:WS_HandleAssociationResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREResizeAd
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ResizeAdRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREResizeAdResponse
{ public:
    Kestrovan__ResizeAdResponse* WS_ResizeAdResult `Kestrovan:WS_ResizeAdResult` 0;
    struct soap *soap;
};

// WsResetContactPersonPassword fills the derived object through a reference of its own type. The
// response has its result pointer and, inside that, a list, so there are two places where an
// answer can be empty.
class _Kestrovan__WS_USCOREResetContactPersonPassword
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ResetPasswordRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREResetContactPersonPasswordResponse
{ public:
    Kestrovan__ResetPasswordResponse* WS_ResetContactPersonPasswordResult `Kestrovan:WS_ResetContactPersonPasswordResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleRestartAd
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__RestartAdRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleRestartAdResponse
{ public:
    Kestrovan__RestartAdResponse* WS_HandleRestartAdResult `Kestrovan:WS_HandleRestartAdResult` 0;
    struct soap *soap;
};

// The ad, the flag and the work station belong to the object behind objRequest. Nothing but that
// one pointer is a member of the element itself, so a new parameter goes into the request class
// and not here.
class _Kestrovan__WS_USCORERevertStatus
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__RevertStatusRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORERevertStatusResponse
{ public:
    Kestrovan__RevertStatusResponse* WS_RevertStatusResult `Kestrovan:WS_RevertStatusResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleComponentUsage
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ComponentUsageRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleComponentUsageResponse
{ public:
    Kestrovan__ComponentUsageResponse* WS_HandleComponentUsageResult `Kestrovan:WS_HandleComponentUsageResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREDoPreflight
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__PreflightRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREDoPreflightResponse
{ public:
    Kestrovan__PreflightResponse* WS_DoPreflightResult `Kestrovan:WS_DoPreflightResult` 0;
    struct soap *soap;
};

// One of the operations called through TypedCall, whose template arguments name the request type,
// this element and its response. The three must belong together.
class _Kestrovan__WS_USCOREDoCompPreflight
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__CompPreflightRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREDoCompPreflightResponse
{ public:
    Kestrovan__CompPreflightResponse* WS_DoCompPreflightResult `Kestrovan:WS_DoCompPreflightResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAdPreflightStatus
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__AdPreflightStatusRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAdPreflightStatusResponse
{ public:
    Kestrovan__AdPreflightStatusResponse* WS_GetAdPreflightStatusResult `Kestrovan:WS_GetAdPreflightStatusResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREExecuteProcedureRequest
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ExecuteProcedureReq
    struct soap *soap;
};

// The operation is itself called WS_ExecuteProcedureRequest, so its response element ends in
// RequestResponse. The doubled word is right and must not be shortened.
class _Kestrovan__WS_USCOREExecuteProcedureRequestResponse
{ public:
    Kestrovan__ExecuteProcedureResp* WS_ExecuteProcedureRequestResult `Kestrovan:WS_ExecuteProcedureRequestResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREInitComponent
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ComponentInitRequest
    struct soap *soap;
};

// The result record holds the ids and paths in memory that belongs to the context. Its texts have
// to be copied before the context is cleaned up.
class _Kestrovan__WS_USCOREInitComponentResponse
{ public:
    Kestrovan__ComponentInitResponse* WS_InitComponentResult `Kestrovan:WS_InitComponentResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleImportAssocComponent
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ImportAssociateCompRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREHandleImportAssocComponentResponse
{ public:
    Kestrovan__ImportAssociateCompResponse* WS_HandleImportAssocComponentResult `Kestrovan:WS_HandleImportAssocComponentResult` 0;
    struct soap *soap;
};

// No parameters: the two status lists come back whole, and a selection has to be made by the
// caller.
class _Kestrovan__WS_USCOREGetStatusList
{ public:
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetStatusListResponse
{ public:
    Kestrovan__StatusListResponse* WS_GetStatusListResult `Kestrovan:WS_GetStatusListResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetQuilleryText
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__QuilleryTextRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetQuilleryTextResponse
{ public:
    Kestrovan__QuilleryTextResponse* WS_GetQuilleryTextResult `Kestrovan:WS_GetQuilleryTextResult` 0;
    struct soap *soap;
};

// The same operation reads and updates, depending on IsUpdate in the request object. A repeated
// call after a lost answer is therefore not a mere read in each case.
class _Kestrovan__WS_USCOREGetAdBlobData
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__BlobDataRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAdBlobDataResponse
{ public:
    Kestrovan__BlobDataResponse* WS_GetAdBlobDataResult `Kestrovan:WS_GetAdBlobDataResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetBleedInfo
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__AdBleedInfoRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetBleedInfoResponse
{ public:
    Kestrovan__AdBleedInfoResponse* WS_GetBleedInfoResult `Kestrovan:WS_GetBleedInfoResult` 0;
    struct soap *soap;
};

// The ad number is a member of the element itself, not of a request object, so no user id goes
// into the body.
class _Kestrovan__WS_USCORERestartAutoPickUp
{ public:
    char* strAdNumber                                            0;
    struct soap *soap;
};

// Uses the shared update record, whose m_bUpdate is its one piece of information; a null pointer
// is a third outcome next to true and false.
class _Kestrovan__WS_USCORERestartAutoPickUpResponse
{ public:
    Kestrovan__CUpdateResponse* WS_RestartAutoPickUpResult `Kestrovan:WS_RestartAutoPickUpResult` 0;
    struct soap *soap;
};

// Pairs a typed request with the bare update record as its answer, so the input has a user id but
// the output has no error description.
class _Kestrovan__WS_USCOREReactivateComponent
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ReactivateComponentRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREReactivateComponentResponse
{ public:
    Kestrovan__CUpdateResponse* WS_ReactivateComponentResult `Kestrovan:WS_ReactivateComponentResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCORESetFileAttributes
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__SetFileAttributesRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCORESetFileAttributesResponse
{ public:
    Kestrovan__SetFileAttributesResponse* WS_SetFileAttributesResult `Kestrovan:WS_SetFileAttributesResult` 0;
    struct soap *soap;
};

// The component id is passed directly as a text, without a request object or a user id.
class _Kestrovan__WS_USCOREGetComponentFileStatus
{ public:
    char* strComponentId                                         0;
    struct soap *soap;
};

// The status is a plain int in the response. Since 0 is also what an int is preset to, rely on the
// return code to know whether the service answered.
class _Kestrovan__WS_USCOREGetComponentFileStatusResponse
{ public:
    int WS_GetComponentFileStatusResult `Kestrovan:WS_GetComponentFileStatusResult` 1;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetPreferenceValue
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__GetPreferenceValueRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetPreferenceValueResponse
{ public:
    Kestrovan__GetPreferenceValueResponse* WS_GetPreferenceValueResult `Kestrovan:WS_GetPreferenceValueResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAdOutputStyle
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__AdOutputStyleRequest
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAdOutputStyleResponse
{ public:
    Kestrovan__AdOutputStyleResponse* WS_GetAdOutputStyleResult `Kestrovan:WS_GetAdOutputStyleResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetAllowedImageList
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ImageListRequest
    struct soap *soap;
};

// Three levels down to a name: the result pointer, the array and the entry, each of which may be
// null.
class _Kestrovan__WS_USCOREGetAllowedImageListResponse
{ public:
    Kestrovan__ImageListResponse* WS_GetAllowedImageListResult `Kestrovan:WS_GetAllowedImageListResult` 0;
    struct soap *soap;
};

// Componet is part of the operation's name in the schema and recurs in the action, the element and
// the result. Correcting it in one place would break the match with the service.
class _Kestrovan__WS_USCOREComponetUsedCount
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__ComponentUsedCount
    struct soap *soap;
};

class _Kestrovan__WS_USCOREComponetUsedCountResponse
{ public:
    Kestrovan__ComponentUsedCountResponse* WS_ComponetUsedCountResult `Kestrovan:WS_ComponetUsedCountResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREGetLatestAdChanges
{ public:
    Kestrovan__Request* objRequest                               0;  // Kestrovan__LatestAdChangesRequest
    struct soap *soap;
};

// The seven change flags are in the record behind the pointer. A null record means that nothing is
// known about changes, which must not be read as no change.
class _Kestrovan__WS_USCOREGetLatestAdChangesResponse
{ public:
    Kestrovan__LatestAdChangesResponse* WS_GetLatestAdChangesResult `Kestrovan:WS_GetLatestAdChangesResult` 0;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREUpdateCRC
{ public:
    char* strComponentId                                         0;
    struct soap *soap;
};

// Returns an int without a record or a description. The return code of the call and this value are
// separate: the first tells whether the exchange worked, the second is the service's answer.
class _Kestrovan__WS_USCOREUpdateCRCResponse
{ public:
    int WS_UpdateCRCResult `Kestrovan:WS_UpdateCRCResult`        1;
    struct soap *soap;
};

class _Kestrovan__WS_USCOREOpenLocalStar
{ public:
    struct soap *soap;
};

// The answer is one optional text directly in the element. It is null if the service leaves it
// out, so test it before building a string from it.
class _Kestrovan__WS_USCOREOpenLocalStarResponse
{ public:
    char* WS_OpenLocalStarResult `Kestrovan:WS_OpenLocalStarResult` 0;
    struct soap *soap;
};

// Here objRequest has its concrete type and not the request base, because
// Kestrovan__MakeAnnotatedPdfRequest isn't derived from it. No xsi:type is needed to tell the
// service which class was sent.
class _Kestrovan__WS_USCOREMakeAnnotatedPdf
{ public:
    Kestrovan__MakeAnnotatedPdfRequest* objRequest               0;
    struct soap *soap;
};

// The file name and the flag are in a record that may be missing, so a complete check covers the
// call, this pointer, the flag and then the text.
class _Kestrovan__WS_USCOREMakeAnnotatedPdfResponse
{ public:
    Kestrovan__AnnotatedPdfResponse* WS_MakeAnnotatedPdfResult `Kestrovan:WS_MakeAnnotatedPdfResult` 0;
    struct soap *soap;
};
// The operations of the service.

//gsoap Kestrovan service method-action: WS_USCOREGetVersionInfo "KestrovanVelt/WS_GetVersionInfo"
int __Kestrovan__WS_USCOREGetVersionInfo(_Kestrovan__WS_USCOREGetVersionInfo* Kestrovan__WS_USCOREGetVersionInfo, _Kestrovan__WS_USCOREGetVersionInfoResponse& Kestrovan__WS_USCOREGetVersionInfoResponse);

//gsoap Kestrovan service method-action: WS_USCOREUserLogon "KestrovanVelt/WS_UserLogon"
int __Kestrovan__WS_USCOREUserLogon(_Kestrovan__WS_USCOREUserLogon* Kestrovan__WS_USCOREUserLogon, _Kestrovan__WS_USCOREUserLogonResponse& Kestrovan__WS_USCOREUserLogonResponse);

//gsoap Kestrovan service method-action: WS_USCOREIsOracleDSN "KestrovanVelt/WS_IsOracleDSN"
int __Kestrovan__WS_USCOREIsOracleDSN(_Kestrovan__WS_USCOREIsOracleDSN* Kestrovan__WS_USCOREIsOracleDSN, _Kestrovan__WS_USCOREIsOracleDSNResponse& Kestrovan__WS_USCOREIsOracleDSNResponse);

//gsoap Kestrovan service method-action: WS_USCOREExecuteSelect "KestrovanVelt/WS_ExecuteSelect"
int __Kestrovan__WS_USCOREExecuteSelect(_Kestrovan__WS_USCOREExecuteSelect* Kestrovan__WS_USCOREExecuteSelect, _Kestrovan__WS_USCOREExecuteSelectResponse& Kestrovan__WS_USCOREExecuteSelectResponse);

//gsoap Kestrovan service method-action: WS_USCOREExecuteInternetSelect "KestrovanVelt/WS_ExecuteInternetSelect"
int __Kestrovan__WS_USCOREExecuteInternetSelect(_Kestrovan__WS_USCOREExecuteInternetSelect* Kestrovan__WS_USCOREExecuteInternetSelect, _Kestrovan__WS_USCOREExecuteInternetSelectResponse& Kestrovan__WS_USCOREExecuteInternetSelectResponse);

//gsoap Kestrovan service method-action: WS_USCOREExecuteDigitalSelect "KestrovanVelt/WS_ExecuteDigitalSelect"
int __Kestrovan__WS_USCOREExecuteDigitalSelect(_Kestrovan__WS_USCOREExecuteDigitalSelect* Kestrovan__WS_USCOREExecuteDigitalSelect, _Kestrovan__WS_USCOREExecuteDigitalSelectResponse& Kestrovan__WS_USCOREExecuteDigitalSelectResponse);

//gsoap Kestrovan service method-action: WS_USCOREExecutePrePrintSelect "KestrovanVelt/WS_ExecutePrePrintSelect"
int __Kestrovan__WS_USCOREExecutePrePrintSelect(_Kestrovan__WS_USCOREExecutePrePrintSelect* Kestrovan__WS_USCOREExecutePrePrintSelect, _Kestrovan__WS_USCOREExecutePrePrintSelectResponse& Kestrovan__WS_USCOREExecutePrePrintSelectResponse);

//gsoap Kestrovan service method-action: WS_USCOREDoDatabaseWrite "KestrovanVelt/WS_DoDatabaseWrite"
int __Kestrovan__WS_USCOREDoDatabaseWrite(_Kestrovan__WS_USCOREDoDatabaseWrite* Kestrovan__WS_USCOREDoDatabaseWrite, _Kestrovan__WS_USCOREDoDatabaseWriteResponse& Kestrovan__WS_USCOREDoDatabaseWriteResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetPreview "KestrovanVelt/WS_GetPreview"
int __Kestrovan__WS_USCOREGetPreview(_Kestrovan__WS_USCOREGetPreview* Kestrovan__WS_USCOREGetPreview, _Kestrovan__WS_USCOREGetPreviewResponse& Kestrovan__WS_USCOREGetPreviewResponse);

//gsoap Kestrovan service method-action: WS_USCORESendMailForProofing "KestrovanVelt/WS_SendMailForProofing"
int __Kestrovan__WS_USCORESendMailForProofing(_Kestrovan__WS_USCORESendMailForProofing* Kestrovan__WS_USCORESendMailForProofing, _Kestrovan__WS_USCORESendMailForProofingResponse& Kestrovan__WS_USCORESendMailForProofingResponse);

//gsoap Kestrovan service method-action: WS_USCORESendMailToSalesRep "KestrovanVelt/WS_SendMailToSalesRep"
int __Kestrovan__WS_USCORESendMailToSalesRep(_Kestrovan__WS_USCORESendMailToSalesRep* Kestrovan__WS_USCORESendMailToSalesRep, _Kestrovan__WS_USCORESendMailToSalesRepResponse& Kestrovan__WS_USCORESendMailToSalesRepResponse);

//gsoap Kestrovan service method-action: WS_USCORESendMailToCustomer "KestrovanVelt/WS_SendMailToCustomer"
int __Kestrovan__WS_USCORESendMailToCustomer(_Kestrovan__WS_USCORESendMailToCustomer* Kestrovan__WS_USCORESendMailToCustomer, _Kestrovan__WS_USCORESendMailToCustomerResponse& Kestrovan__WS_USCORESendMailToCustomerResponse);

//gsoap Kestrovan service method-action: WS_USCORESendMailToOutsourcer "KestrovanVelt/WS_SendMailToOutsourcer"
int __Kestrovan__WS_USCORESendMailToOutsourcer(_Kestrovan__WS_USCORESendMailToOutsourcer* Kestrovan__WS_USCORESendMailToOutsourcer, _Kestrovan__WS_USCORESendMailToOutsourcerResponse& Kestrovan__WS_USCORESendMailToOutsourcerResponse);

//gsoap Kestrovan service method-action: WS_USCORESearchComponentInfo "KestrovanVelt/WS_SearchComponentInfo"
int __Kestrovan__WS_USCORESearchComponentInfo(_Kestrovan__WS_USCORESearchComponentInfo* Kestrovan__WS_USCORESearchComponentInfo, _Kestrovan__WS_USCORESearchComponentInfoResponse& Kestrovan__WS_USCORESearchComponentInfoResponse);

//gsoap Kestrovan service method-action: WS_USCORESearchAdComponentInfo "KestrovanVelt/WS_SearchAdComponentInfo"
int __Kestrovan__WS_USCORESearchAdComponentInfo(_Kestrovan__WS_USCORESearchAdComponentInfo* Kestrovan__WS_USCORESearchAdComponentInfo, _Kestrovan__WS_USCORESearchAdComponentInfoResponse& Kestrovan__WS_USCORESearchAdComponentInfoResponse);

//gsoap Kestrovan service method-action: WS_USCOREHandleAssociation "KestrovanVelt/WS_HandleAssociation"
int __Kestrovan__WS_USCOREHandleAssociation(_Kestrovan__WS_USCOREHandleAssociation* Kestrovan__WS_USCOREHandleAssociation, _Kestrovan__WS_USCOREHandleAssociationResponse& Kestrovan__WS_USCOREHandleAssociationResponse);

//gsoap Kestrovan service method-action: WS_USCOREResizeAd "KestrovanVelt/WS_ResizeAd"
int __Kestrovan__WS_USCOREResizeAd(_Kestrovan__WS_USCOREResizeAd* Kestrovan__WS_USCOREResizeAd, _Kestrovan__WS_USCOREResizeAdResponse& Kestrovan__WS_USCOREResizeAdResponse);

//gsoap Kestrovan service method-action: WS_USCOREResetContactPersonPassword "KestrovanVelt/WS_ResetContactPersonPassword"
int __Kestrovan__WS_USCOREResetContactPersonPassword(_Kestrovan__WS_USCOREResetContactPersonPassword* Kestrovan__WS_USCOREResetContactPersonPassword, _Kestrovan__WS_USCOREResetContactPersonPasswordResponse& Kestrovan__WS_USCOREResetContactPersonPasswordResponse);

//gsoap Kestrovan service method-action: WS_USCOREHandleRestartAd "KestrovanVelt/WS_HandleRestartAd"
int __Kestrovan__WS_USCOREHandleRestartAd(_Kestrovan__WS_USCOREHandleRestartAd* Kestrovan__WS_USCOREHandleRestartAd, _Kestrovan__WS_USCOREHandleRestartAdResponse& Kestrovan__WS_USCOREHandleRestartAdResponse);

//gsoap Kestrovan service method-action: WS_USCORERevertStatus "KestrovanVelt/WS_RevertStatus"
int __Kestrovan__WS_USCORERevertStatus(_Kestrovan__WS_USCORERevertStatus* Kestrovan__WS_USCORERevertStatus, _Kestrovan__WS_USCORERevertStatusResponse& Kestrovan__WS_USCORERevertStatusResponse);

//gsoap Kestrovan service method-action: WS_USCOREHandleComponentUsage "KestrovanVelt/WS_HandleComponentUsage"
int __Kestrovan__WS_USCOREHandleComponentUsage(_Kestrovan__WS_USCOREHandleComponentUsage* Kestrovan__WS_USCOREHandleComponentUsage, _Kestrovan__WS_USCOREHandleComponentUsageResponse& Kestrovan__WS_USCOREHandleComponentUsageResponse);

//gsoap Kestrovan service method-action: WS_USCOREDoPreflight "KestrovanVelt/WS_DoPreflight"
int __Kestrovan__WS_USCOREDoPreflight(_Kestrovan__WS_USCOREDoPreflight* Kestrovan__WS_USCOREDoPreflight, _Kestrovan__WS_USCOREDoPreflightResponse& Kestrovan__WS_USCOREDoPreflightResponse);

//gsoap Kestrovan service method-action: WS_USCOREDoCompPreflight "KestrovanVelt/WS_DoCompPreflight"
int __Kestrovan__WS_USCOREDoCompPreflight(_Kestrovan__WS_USCOREDoCompPreflight* Kestrovan__WS_USCOREDoCompPreflight, _Kestrovan__WS_USCOREDoCompPreflightResponse& Kestrovan__WS_USCOREDoCompPreflightResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetAdPreflightStatus "KestrovanVelt/WS_GetAdPreflightStatus"
int __Kestrovan__WS_USCOREGetAdPreflightStatus(_Kestrovan__WS_USCOREGetAdPreflightStatus* Kestrovan__WS_USCOREGetAdPreflightStatus, _Kestrovan__WS_USCOREGetAdPreflightStatusResponse& Kestrovan__WS_USCOREGetAdPreflightStatusResponse);

//gsoap Kestrovan service method-action: WS_USCOREExecuteProcedureRequest "KestrovanVelt/WS_ExecuteProcedureRequest"
int __Kestrovan__WS_USCOREExecuteProcedureRequest(_Kestrovan__WS_USCOREExecuteProcedureRequest* Kestrovan__WS_USCOREExecuteProcedureRequest, _Kestrovan__WS_USCOREExecuteProcedureRequestResponse& Kestrovan__WS_USCOREExecuteProcedureRequestResponse);

//gsoap Kestrovan service method-action: WS_USCOREInitComponent "KestrovanVelt/WS_InitComponent"
int __Kestrovan__WS_USCOREInitComponent(_Kestrovan__WS_USCOREInitComponent* Kestrovan__WS_USCOREInitComponent, _Kestrovan__WS_USCOREInitComponentResponse& Kestrovan__WS_USCOREInitComponentResponse);

//gsoap Kestrovan service method-action: WS_USCOREHandleImportAssocComponent "KestrovanVelt/WS_HandleImportAssocComponent"
int __Kestrovan__WS_USCOREHandleImportAssocComponent(_Kestrovan__WS_USCOREHandleImportAssocComponent* Kestrovan__WS_USCOREHandleImportAssocComponent, _Kestrovan__WS_USCOREHandleImportAssocComponentResponse& Kestrovan__WS_USCOREHandleImportAssocComponentResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetStatusList "KestrovanVelt/WS_GetStatusList"
int __Kestrovan__WS_USCOREGetStatusList(_Kestrovan__WS_USCOREGetStatusList* Kestrovan__WS_USCOREGetStatusList, _Kestrovan__WS_USCOREGetStatusListResponse& Kestrovan__WS_USCOREGetStatusListResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetQuilleryText "KestrovanVelt/WS_GetQuilleryText"
int __Kestrovan__WS_USCOREGetQuilleryText(_Kestrovan__WS_USCOREGetQuilleryText* Kestrovan__WS_USCOREGetQuilleryText, _Kestrovan__WS_USCOREGetQuilleryTextResponse& Kestrovan__WS_USCOREGetQuilleryTextResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetAdBlobData "KestrovanVelt/WS_GetAdBlobData"
int __Kestrovan__WS_USCOREGetAdBlobData(_Kestrovan__WS_USCOREGetAdBlobData* Kestrovan__WS_USCOREGetAdBlobData, _Kestrovan__WS_USCOREGetAdBlobDataResponse& Kestrovan__WS_USCOREGetAdBlobDataResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetBleedInfo "KestrovanVelt/WS_GetBleedInfo"
int __Kestrovan__WS_USCOREGetBleedInfo(_Kestrovan__WS_USCOREGetBleedInfo* Kestrovan__WS_USCOREGetBleedInfo, _Kestrovan__WS_USCOREGetBleedInfoResponse& Kestrovan__WS_USCOREGetBleedInfoResponse);

//gsoap Kestrovan service method-action: WS_USCORERestartAutoPickUp "KestrovanVelt/WS_RestartAutoPickUp"
int __Kestrovan__WS_USCORERestartAutoPickUp(_Kestrovan__WS_USCORERestartAutoPickUp* Kestrovan__WS_USCORERestartAutoPickUp, _Kestrovan__WS_USCORERestartAutoPickUpResponse& Kestrovan__WS_USCORERestartAutoPickUpResponse);

//gsoap Kestrovan service method-action: WS_USCOREReactivateComponent "KestrovanVelt/WS_ReactivateComponent"
int __Kestrovan__WS_USCOREReactivateComponent(_Kestrovan__WS_USCOREReactivateComponent* Kestrovan__WS_USCOREReactivateComponent, _Kestrovan__WS_USCOREReactivateComponentResponse& Kestrovan__WS_USCOREReactivateComponentResponse);

//gsoap Kestrovan service method-action: WS_USCORESetFileAttributes "KestrovanVelt/WS_SetFileAttributes"
int __Kestrovan__WS_USCORESetFileAttributes(_Kestrovan__WS_USCORESetFileAttributes* Kestrovan__WS_USCORESetFileAttributes, _Kestrovan__WS_USCORESetFileAttributesResponse& Kestrovan__WS_USCORESetFileAttributesResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetComponentFileStatus "KestrovanVelt/WS_GetComponentFileStatus"
int __Kestrovan__WS_USCOREGetComponentFileStatus(_Kestrovan__WS_USCOREGetComponentFileStatus* Kestrovan__WS_USCOREGetComponentFileStatus, _Kestrovan__WS_USCOREGetComponentFileStatusResponse& Kestrovan__WS_USCOREGetComponentFileStatusResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetPreferenceValue "KestrovanVelt/WS_GetPreferenceValue"
int __Kestrovan__WS_USCOREGetPreferenceValue(_Kestrovan__WS_USCOREGetPreferenceValue* Kestrovan__WS_USCOREGetPreferenceValue, _Kestrovan__WS_USCOREGetPreferenceValueResponse& Kestrovan__WS_USCOREGetPreferenceValueResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetAdOutputStyle "KestrovanVelt/WS_GetAdOutputStyle"
int __Kestrovan__WS_USCOREGetAdOutputStyle(_Kestrovan__WS_USCOREGetAdOutputStyle* Kestrovan__WS_USCOREGetAdOutputStyle, _Kestrovan__WS_USCOREGetAdOutputStyleResponse& Kestrovan__WS_USCOREGetAdOutputStyleResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetAllowedImageList "KestrovanVelt/WS_GetAllowedImageList"
int __Kestrovan__WS_USCOREGetAllowedImageList(_Kestrovan__WS_USCOREGetAllowedImageList* Kestrovan__WS_USCOREGetAllowedImageList, _Kestrovan__WS_USCOREGetAllowedImageListResponse& Kestrovan__WS_USCOREGetAllowedImageListResponse);

//gsoap Kestrovan service method-action: WS_USCOREComponetUsedCount "KestrovanVelt/WS_ComponetUsedCount"
int __Kestrovan__WS_USCOREComponetUsedCount(_Kestrovan__WS_USCOREComponetUsedCount* Kestrovan__WS_USCOREComponetUsedCount, _Kestrovan__WS_USCOREComponetUsedCountResponse& Kestrovan__WS_USCOREComponetUsedCountResponse);

//gsoap Kestrovan service method-action: WS_USCOREGetLatestAdChanges "KestrovanVelt/WS_GetLatestAdChanges"
int __Kestrovan__WS_USCOREGetLatestAdChanges(_Kestrovan__WS_USCOREGetLatestAdChanges* Kestrovan__WS_USCOREGetLatestAdChanges, _Kestrovan__WS_USCOREGetLatestAdChangesResponse& Kestrovan__WS_USCOREGetLatestAdChangesResponse);

//gsoap Kestrovan service method-action: WS_USCOREUpdateCRC "KestrovanVelt/WS_UpdateCRC"
int __Kestrovan__WS_USCOREUpdateCRC(_Kestrovan__WS_USCOREUpdateCRC* Kestrovan__WS_USCOREUpdateCRC, _Kestrovan__WS_USCOREUpdateCRCResponse& Kestrovan__WS_USCOREUpdateCRCResponse);

//gsoap Kestrovan service method-action: WS_USCOREOpenLocalStar "KestrovanVelt/WS_OpenLocalStar"
int __Kestrovan__WS_USCOREOpenLocalStar(_Kestrovan__WS_USCOREOpenLocalStar* Kestrovan__WS_USCOREOpenLocalStar, _Kestrovan__WS_USCOREOpenLocalStarResponse& Kestrovan__WS_USCOREOpenLocalStarResponse);

//gsoap Kestrovan service method-action: WS_USCOREMakeAnnotatedPdf "KestrovanVelt/WS_MakeAnnotatedPdf"
int __Kestrovan__WS_USCOREMakeAnnotatedPdf(_Kestrovan__WS_USCOREMakeAnnotatedPdf* Kestrovan__WS_USCOREMakeAnnotatedPdf, _Kestrovan__WS_USCOREMakeAnnotatedPdfResponse& Kestrovan__WS_USCOREMakeAnnotatedPdfResponse);

