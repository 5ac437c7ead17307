/*
 * Turns a status record of the SAT device into display lines in a fixed order. Coded values pass
 * through their ToStr functions and dates through the two helpers here, before linhaStatusSAT
 * joins label and value.
 */
#include "invoicing/sat/status_sat.h"

#include "platform/datetime.h"

namespace {

QString linhaStatusSAT(const char* rotulo, const QString& valor)
{
    // leftJustified pads but does not cut: NSERIE gets nine dots, the 15-character CERT_VENCIMENTO
    // gets none, and a longer label would push its colon to the right.
    return QString::fromLatin1(rotulo).leftJustified(15, QLatin1Char('.')) + QStringLiteral(": ") + valor;
}

// In Qt's format MM is the month and mm the minutes; HH without an AM/PM mark runs from 00 to 23.
QString dataHoraStatusSAT(const TDateTime& d) { return d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString dataStatusSAT(const TDateTime& d) { return d.toQDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

QStringList LinhasStatusSAT(const RIDOzSATStatus& s)
{
    return {linhaStatusSAT("NSERIE", s.NSERIE),
            linhaStatusSAT("LAN_MAC", s.LAN_MAC),
            linhaStatusSAT("STATUS_LAN", StatusLanToStr(s.STATUS_LAN)),
            linhaStatusSAT("NIVEL_BATERIA", NivelBateriaToStr(s.NIVEL_BATERIA)),
            linhaStatusSAT("MT_TOTAL", s.MT_TOTAL),
            linhaStatusSAT("MT_USADA", s.MT_USADA),
            linhaStatusSAT("DH_ATUAL", dataHoraStatusSAT(s.DH_ATUAL)),
            linhaStatusSAT("VER_SB", s.VER_SB),
            linhaStatusSAT("VER_LAYOUT", s.VER_LAYOUT),
            linhaStatusSAT("ULTIMO_CFe", s.ULTIMO_CFe),
            linhaStatusSAT("LISTA_iniciaL", s.LISTA_INICIAL),
            linhaStatusSAT("LISTA_FINAL", s.LISTA_FINAL),
            linhaStatusSAT("DH_CFe", dataHoraStatusSAT(s.DH_CFe)),
            linhaStatusSAT("DH_ULTIMA", dataHoraStatusSAT(s.DH_ULTIMA)),
            linhaStatusSAT("CERT_EMISSAO", dataStatusSAT(s.CERT_EMISSAO)),
            linhaStatusSAT("CERT_VENCIMENTO", dataStatusSAT(s.CERT_VENCIMENTO)),
            linhaStatusSAT("ESTADO_OPERACAO", EstadoOperacaoToStr(s.ESTADO_OPERACAO))};
}
