#pragma once
/// The pieces of an FTP server's replies the job jackets' download reads,
/// each read whole or refused: a number past its range, or text where a
/// number belongs, is no value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The code a reply's line begins with ("226 Transfer complete"): its three
/// digits, followed by a blank, a '-' or nothing; -1 when it begins otherwise.
int FtpReplyCode(std::string_view line);

/// The port a passive-mode reply names ("227 Entering Passive Mode
/// (127,0,0,1,195,80)": 195 * 256 + 80); false when it names none. Only the
/// port is read: the data connection goes to the control connection's host.
bool FtpPassivePort(std::string_view reply, uint16_t& port);

/// The size a SIZE reply gives ("213 1048576"), whole; -1 when it gives none
/// ("213 1e6", "213 12 34", "2131048576", another code).
long long FtpReplySize(std::string_view reply);

/// The names a listing (NLST) holds: its lines, ended by CR LF, LF or CR
/// alone (a name holding either could not be named in a command anyway),
/// empty ones left out.
std::vector<std::string> FtpListingLines(const std::string& listing);
