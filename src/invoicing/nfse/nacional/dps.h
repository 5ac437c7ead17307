#pragma once
// The documents of the national NFS-e standard (layout 1.00, namespace
// http://www.sped.fazenda.gov.br/nfse): the DPS of a service invoice built from its RPS data, the
// cancellation event's request (pedRegEvento, e101101), and the little read back from an NFS-e.
// Unsigned, UTF-8, no indentation; the provider signs infDPS / infPedReg. What the layout cannot
// express (a series that is not digits, a service code that is not item and subitem of the service
// list, a nature the standard names otherwise) is refused with a message naming it.

#include "invoicing/nfse/documento_rps.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace nfse::nacional {

inline const QString kNamespaceNacional = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");

struct ParametrosDps {
    bool producao = false;
    QDateTime emissao;        // dhEmi / dhEvento, written with its offset from UTC
    QString versaoAplicativo; // verAplic
};

// "DPS" + municipality (7) + kind of federal number (1: CPF, 2: CNPJ) + the number (14) + series (5)
// + DPS number (15).
QString IdDps(const DadosRps& d);
QByteArray EscreverDps(const DadosRps& d, const ParametrosDps& p);

// "PRE" + access key + event type 101101 + request number 001.
QString IdPedidoCancelamento(const QString& chave);
// The cancellation of the NFS-e of that key by its emitter; `codigo` the reason (1 error in the
// issue, 2 service not provided, 9 other).
QByteArray EscreverPedidoCancelamento(const DadosRps& d, const QString& chave, const QString& codigo, const ParametrosDps& p);

// The access key (infNFSe's Id without "NFS") and the number of an NFS-e; empty when absent.
struct NFSeLida {
    QString chave, numero;
    QString idDps;  // the Id of the DPS it carries
};
NFSeLida LerNFSe(const QByteArray& xml);
// The key of the NFS-e an event answered by the service is of (its chNFSe; empty when it has none).
QString ChaveDoEvento(const QByteArray& xml);

}  // namespace nfse::nacional
