/*
 * Derives the state of a CT-e or MDF-e from its stored flags and status code, and from that state
 * the row's colours, the permitted actions and the text shown. LerSituacao decides the state once;
 * the Descritor methods take it as given, so the row's look and its actions follow the same
 * decision. What differs between the two documents sits in two constant descriptors, reached
 * through the accessors at the end.
 */
#include "invoicing/transport/situacao_transporte.h"

#include "invoicing/nfe/situacao_nota.h"

namespace transportdesk {

namespace {

bool cstatCancelado(int c) { return c == 101 || c == 135 || c == 155; }

// Filled by position, so the order must follow the fields of Descritor; two texts swapped would
// still compile.
const Descritor kCTe{Documento::CTe,
                     57,
                     "cte",
                     "chave_cte",
                     "protocolo_cte",
                     "recibo_cte",
                     "protocolo_cancelamento_cte",
                     "CT-e",
                     "Autorizado o uso do CT-e",
                     "CTe - Cancelado",
                     "",
                     "CTe_",
                     "-cte.xml"};
const Descritor kMDFe{Documento::MDFe,
                      58,
                      "mdfe",
                      "chave_mdfe",
                      "protocolo_mdfe",
                      "recibo_mdfe",
                      "protocolo_cancelamento_mdfe",
                      "MDF-e",
                      "Autorizado o uso do MDF-e",
                      "MDFe - Cancelado",
                      "MDFe - Encerrado",
                      "MDNFE_",
                      "-mdfe.xml"};

}  // namespace

// The first match wins, so the order is the rule: later events outrank earlier ones. A transmitted
// row with cstat 135 is Cancelado although its transmitted document is still there.
Situacao LerSituacao(const LinhaSituacao& l)
{
    if (l.cancelado.trimmed() == QLatin1String("S") || cstatCancelado(l.cstat)) return Situacao::Cancelado;
    if (l.encerrado.trimmed() == QLatin1String("S") || l.cstat == 132) return Situacao::Encerrado;
    // The flag alone is not enough: a row that also has a transmitted document goes on to the
    // tests below.
    if (l.inutilizado.trimmed() == QLatin1String("S") && !l.temTransmitido) return Situacao::Inutilizado;
    if (l.temTransmitido && nfedesk::CstatAutorizada(l.cstat)) return Situacao::Autorizado;
    if (nfedesk::CstatDenegada(l.cstat)) return Situacao::Denegado;
    // Reached also by a transmitted document whose code is neither authorised nor denied; if its
    // generated one is there, it can be sent again.
    if (l.temGerado) return Situacao::Gerado;
    return Situacao::EmDigitacao;
}

// The low byte is red: 0x8080FF gives red 255, green 128, blue 128, a light red, and 0xFF0000 is
// pure blue.
QColor CorBGR(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

CoresLinha Descritor::Cores(Situacao s) const
{
    switch (s) {
    case Situacao::Autorizado: return {CorBGR(0xC0DCC0), QColor(Qt::black)};
    case Situacao::Cancelado: return {CorBGR(0x8080FF), QColor(Qt::white)};
    case Situacao::Encerrado: return {CorBGR(0xFF0000), QColor(Qt::white)};
    case Situacao::Denegado: return {QColor(Qt::black), QColor(Qt::white)};
    case Situacao::Gerado: return {QColor(Qt::white), CorBGR(0xFF0000)};
    case Situacao::Inutilizado: return {QColor(Qt::lightGray), QColor(Qt::black)};
    // Leaves the switch for the white and black return below, which also serves a value outside
    // the enum.
    case Situacao::EmDigitacao: break;
    }
    return {QColor(Qt::white), QColor(Qt::black)};
}

// Each state switches on what it allows; flags not named in its case keep the defaults of Acoes.
Acoes Descritor::AcoesPermitidas(Situacao s) const
{
    Acoes a;
    switch (s) {
    case Situacao::Autorizado:
        a.imprimir = a.salvarPdf = a.cancelar = a.exportar = a.email = true;
        // Only a manifest can be closed, so an authorised CT-e does not get this action.
        a.encerrar = documento == Documento::MDFe;
        break;
    case Situacao::Cancelado:
        a.imprimir = a.exportar = a.email = true;
        break;
    case Situacao::Encerrado:
        // a closed manifest stays printable, also as PDF
        a.imprimir = a.salvarPdf = a.exportar = a.email = true;
        break;
    case Situacao::Gerado:
        a.previsualizar = a.transmitir = true;
        a.inutilizar = documento == Documento::CTe;
        break;
    case Situacao::Denegado:
        a.exportar = true;
        break;
    case Situacao::EmDigitacao:
        // a number taken that will not be sent
        a.inutilizar = documento == Documento::CTe;
        break;
    case Situacao::Inutilizado:
        break;
    }
    return a;
}

QString Descritor::TextoSituacao(Situacao s, const QString& status) const
{
    // A stored status wins over the derived text, so the words shown can differ from what the
    // colours and actions say.
    if (!status.trimmed().isEmpty()) return status.trimmed();
    switch (s) {
    case Situacao::Autorizado: return StatusAutorizado();
    case Situacao::Cancelado: return StatusCancelado();
    case Situacao::Encerrado: return StatusEncerrado();
    case Situacao::Denegado: return QStringLiteral("Uso Denegado");
    case Situacao::Gerado: return kStatusGerado;
    case Situacao::Inutilizado: return kStatusInutilizado;
    case Situacao::EmDigitacao: break;
    }
    return kStatusEmDigitacao;
}

const Descritor& DescritorCTe() { return kCTe; }
const Descritor& DescritorMDFe() { return kMDFe; }
// Any value other than CTe gets the manifest's descriptor, so a third document kind would need its
// own branch.
const Descritor& DescritorDe(Documento d) { return d == Documento::CTe ? kCTe : kMDFe; }

}  // namespace transportdesk
