// The DOS result codes: what the file layer reports, and what readers and writers that
// never touch a file return for their own failures, so that one message table serves all.
#pragma once

namespace vx {

// DOS result codes the file layer reports.
namespace dos {
constexpr int Ok = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;  // also a name the host cannot take (embedded NUL)
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int NoMoreFiles = 18;
constexpr int DiskReadError = 100;
constexpr int DiskFull = 101;
constexpr int FileNotOpen = 103;
constexpr int WriteProtected = 150;
constexpr int DriveNotReady = 152;
constexpr int MediaError = 154;
// errno values without a DOS meaning become UnknownBase + errno, clipped to
// UnknownBase..UnknownLast: a range no error text claims, so the message reads
// "Unknown Error 2nn" and the number still tells which errno it was.
constexpr int UnknownBase = 200;
constexpr int UnknownLast = 999;
// The program's own codes for a save of an animation whose ANSI include cannot go in.
constexpr int IncludeFileMissing = -2;   // the include slot names no file
constexpr int IncludeFileIsTarget = -3;  // the include file is the file being saved
}  // namespace dos

}  // namespace vx
