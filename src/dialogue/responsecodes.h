/*
 * Names the codes by which Terminal tells received frames apart, and the request classes that a
 * result frame carries in its first body byte.
 */
#pragma once

#include <cstdint>

namespace tk {

enum ResponseCode : std::uint8_t
{
    RespResult = 0x80,
    RespDeviceInfo = 0x81,
    RespFileData = 0x82,
    RespModuleInfo = 0x83,
    RespTelemetry = 0x84,
    RespOneWireId = 0x86,
    RespBalance = 0x87,
    RespStoredOnly = 0x88,
    RespImageChunk = 0x89,
    RespProfileData = 0x90,
    RespLogLine = 0x91,
};

enum RequestClass : std::uint8_t
{
    ReqData = 0x01,
    ReqFile = 0x02,
    ReqFileWrite = 0x03,
    ReqDeviceCommand = 0x04,
    ReqBlackBox = 0x06,
    ReqStoredFiles = 0x07,
};

} // namespace tk
