#pragma once
// The BR Code (EMV merchant-presented QR) of a dynamic PIX charge: the payload points at the charge's
// location, closed by the CRC16 (polynomial 0x1021, start 0xFFFF) of the whole text. Invalid data is
// refused with a message naming the field, never written into a payload.

#include "platform/exception.h"

#include <QString>

// CRC16-CCITT as the BR Code closes its payload (start 0xFFFF, no final xor).
quint16 CrcBRCode(const QByteArray &dados);

class PixBRCodeDinamico {
public:
    QString NomeRecebedor;    // up to 25 characters
    QString CidadeRecebedor;  // up to 15 characters
    QString CEP;              // 8 digits, optional
    QString URL;              // the location of the charge, without "https://"

    // The payload; raises Exception with the field at fault.
    QString Payload() const;
    // The same payload without raising: empty, with `erro` naming the field at fault, when refused
    // (readers of long files note a bad record and go on, where a throw per record costs more than the read).
    QString Montar(QString &erro) const;
};
