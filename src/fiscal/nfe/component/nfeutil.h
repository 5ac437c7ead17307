#pragma once

// NF-e computations that need no component: the status sets, the choice of the authorisation
// services, the NFC-e QR-code text, the DANFE's contingency data key, and the cutting and wrapping
// of signed documents. Signed texts are handled as the UTF-8 bytes they are, so that nothing inside
// the signed element moves.

#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"

#include <QByteArray>
#include <QString>

class TNFe;

bool CstatConfirmada(int cStat);
bool CstatProcessado(int cStat);
bool CstatCancelada(int cStat);

bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo);
TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoDF);
// Layout of a version number: below 3 is 2.00, below 3.1 is 3.00, below 4 is 3.10, else 4.00.
TpcnVersaoDF VersaoDFDeNumero(double AVersao);

// What enters the QR code of an NFC-e.
struct TDadosQRCode {
    QString URLBase;         // the table's "URL-QRCode" address
    int UFCodigo = 0;
    TpcnTipoAmbiente Ambiente = taHomologacao;
    QString Chave;           // access key (its digits are used)
    QString Destinatario;    // CNPJ, CPF or foreign id; may be empty
    QString DataEmissaoTexto; // dhEmi exactly as written in the document
    QString vNF;             // "1234.50"
    QString vICMS;
    QString DigestValue;     // Base64 text of the signature's digest
    TpcnVersaoQrCode Versao = veqr200;
    QString IdCSC;
    QString CSC;
};
// The QR-code text; an empty CSC raises naming the missing security code.
QString MontarURLQRCode(const TDadosQRCode &ADados);

// The 36-digit contingency data key printed on a DANFE.
QString GerarChaveContingencia(const TNFe &ANFe);

// The first NFe element of a text (declaration and outer elements dropped, the namespace it inherits
// from an enveloping nfeProc declared on it); empty when none.
QByteArray ExtrairElementoNFe(const QByteArray &AXML);
// The content of the first element `tag` (plain text between the tags).
QString ConteudoElemento(const QByteArray &AXML, const QByteArray &ATag);
// The authorised document: the signed NFe and the authority's protNFe (single quotes of the
// protocol's attributes made double), in an nfeProc of the given version.
QByteArray MontarNFeProc(const QByteArray &AXMLNFe, const QByteArray &AXMLProt, const QString &AVersao);
// Inserts infNFeSupl right after </infNFe> of a signed document, leaving the signed bytes as they are.
QByteArray InserirInfNFeSupl(const QByteArray &AXMLAssinado, const QString &AqrCode, const QString &AurlChave);
