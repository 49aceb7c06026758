// The namespace table of the message code: every call context reads it.
#include "KVWebservice.nsmap"
