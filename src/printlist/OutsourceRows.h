#pragma once
/// What the outsourcing dialog and the job-jacket import need to know of a
/// print row beyond the texts their Run takes.
#include "src/importing/JobJacketImport.h"
#include "src/importing/Outsourcing.h"

#include <cstdint>

/// The row's outsourcing request (ad change, ad folder, request file data).
COutsourceAd PrintOutsourceAd(int32_t row);
/// The row's job-jacket import (ad folder, colour).
CJobJacketAd PrintJobJacketAd(int32_t row);
