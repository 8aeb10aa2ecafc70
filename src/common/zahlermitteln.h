#pragma once

#include "platform/currency.h"

#include <QByteArray>

// The quantity in a reply of the feeding controller: its first four bytes as one unsigned
// big-endian number. A first or second byte of 255 marks no value, and a reply shorter than four
// bytes has none: both give 0, as does anything else that cannot be read.
Currency zahlermitteln(const QByteArray &antwort);
