/*
 * Defines the constant table that pairs each container extension with a fourcc and a description.
 */
#include "movie/VideoCodecInfo.h"

// A stored index means a position here, so inserting or moving a row changes what saved settings
// select: XVID is row 1 for .avi but row 5 for .mkv.
const VideoCodecInfo kVideoCodecTable[kVideoCodecCount + 1] = {
    {".avi", FourCC('I', 'Y', 'U', 'V'), "Uncompressed YUV"},
    {".avi", FourCC('X', 'V', 'I', 'D'), "XviD ISO MPEG-4"},
    {".avi", FourCC('M', 'J', 'P', 'G'), "Motion-jpeg codec"},
    {".avi", FourCC('C', 'O', 'L', '1'), "FFmpeg DivX 1"},
    {".avi", FourCC('m', 'p', 'g', '2'), "MPGEG 2"},
    {".mkv", FourCC('X', 'V', 'I', 'D'), "XviD ISO MPEG-4"},
    {".mkv", FourCC('M', 'P', 'E', 'G'), "MPEG"},
    {".mkv", FourCC('M', 'J', 'P', 'G'), "Motion-jpeg codec"},
    {".wmv", FourCC('W', 'M', 'V', '1'), "WMP v7"},
    {".wmv", FourCC('W', 'M', 'V', '2'), "WMP v8"},
    {".mpg", FourCC('m', 'p', 'g', '1'), "MPG1"},
    {".mpg", FourCC('m', 'p', 'g', '2'), "MPG2"},
    {".mpg", FourCC('M', 'P', 'E', 'G'), "MPEG"},
    {".mov", FourCC('m', 'p', '4', 'v'), "MPEG-4 Video"},
    {"", -1, ""},
};
