/*
 * Holds the rules and text building of the NF-e that work on their arguments alone and keep no
 * state between calls. The status and version functions steer the web services, which use them to
 * pick a layout and to decide whether an answer settles a note. The QR-code and contingency-key
 * functions build fixed-format texts in which order, padding and letter case matter, because a
 * hash or check digit is computed over them. The remaining functions cut and wrap signed XML as
 * raw bytes.
 */
#include "fiscal/nfe/component/nfeutil.h"

#include "fiscal/framework/xmlseguro.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QCryptographicHash>

bool CstatConfirmada(int cStat)
{
    switch (cStat) {
    case 100: case 110: case 150: case 301: case 302: case 303: return true;
    default: return false;
    }
}

bool CstatProcessado(int cStat)
{
    return CstatConfirmada(cStat);
}

bool CstatCancelada(int cStat)
{
    switch (cStat) {
    case 101: case 135: case 151: case 155: return true;
    default: return false;
    }
}

bool EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo)
{
    // NFC-e in 3.10 uses the authorisation service in every state but code 13. The callers turn a
    // false result into the older reception layouts.
    if (AModelo == moNFCe && AVersao == ve310)
        return AUFCodigo != 13;
    return AVersao == ve310 || AVersao == ve400;
}

TpcnVersaoQrCode AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoDF)
{
    // From 4.00 on veqr100 is the lowest result, so veqr000 is raised to it and veqr200 stays;
    // below 4.00 the result is veqr000 whatever was asked. The comparisons depend on the order in
    // which the enum values are declared.
    if (AVersaoDF >= ve400)
        return AVersaoQRCode > veqr100 ? AVersaoQRCode : veqr100;
    return veqr000;
}

TpcnVersaoDF VersaoDFDeNumero(double AVersao)
{
    // The bounds are exclusive: 3.10 read as a number equals the literal 3.1, fails the second
    // test and gives ve310.
    if (AVersao < 3)
        return ve200;
    if (AVersao < 3.1)
        return ve300;
    if (AVersao < 4)
        return ve310;
    return ve400;
}

namespace {

QString paraHexa(const QString &texto, bool minusculas)
{
    // Encodes the characters of the text, not what they may stand for: "Ab=" becomes "41623D", and
    // a Base64 digest is not decoded first.
    QString h = QString::fromLatin1(texto.toUtf8().toHex().toUpper());
    return minusculas ? h.toLower() : h;
}

QString digitos(const QString &s)
{
    return VIRaUtil::OnlyNumber(s);
}

} // namespace

QString MontarURLQRCode(const TDadosQRCode &d)
{
    if (d.CSC.trimmed().isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Código de Segurança do Contribuinte (CSC) não informado: "
                                               "configure o CSC da NFC-e para gerar o QR Code."));
    const QString chave = digitos(d.Chave);
    const QString amb = d.Ambiente == taProducao ? QStringLiteral("1") : QStringLiteral("2");
    // The letter case of the hexadecimal has to be settled here, because the hash is taken over
    // the finished text and changes with it.
    const bool minus = d.UFCodigo == 35 || d.UFCodigo == 41 || d.UFCodigo == 50;
    const QString digHex = paraHexa(d.DigestValue, minus);
    bool ok = false;
    int id = d.IdCSC.trimmed().toInt(&ok);
    if (!ok)
        id = 0;

    QString parametros, idToken;
    if (d.Versao == veqr200) {
        // The same identifier is written in two ways: "000001" becomes "1" in this version and
        // stays "000001" in the older one. A text that is not a number counts as 0.
        idToken = QString::number(id);
        parametros = chave + QStringLiteral("|2|") + amb + QLatin1Char('|');
        // Only a key with emission type 9 carries the day, total and digest; for the others the
        // key, version and environment are enough.
        if (ExtrairTipoEmissaoChaveAcesso(chave) == 9) {
            // dhEmi "YYYY-MM-DDThh:mm:ss-03:00": the day is characters 9 and 10
            parametros += d.DataEmissaoTexto.mid(8, 2) + QLatin1Char('|') + d.vNF + QLatin1Char('|') + digHex
                + QLatin1Char('|');
        }
    } else {
        idToken = QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
        parametros = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + amb;
        const QString dest = d.Destinatario.trimmed();
        if (!dest.isEmpty())
            parametros += QStringLiteral("&cDest=") + dest;
        parametros += QStringLiteral("&dhEmi=") + paraHexa(d.DataEmissaoTexto, minus) + QStringLiteral("&vNF=") + d.vNF
            + QStringLiteral("&vICMS=") + d.vICMS + QStringLiteral("&digVal=") + digHex + QStringLiteral("&cIdToken=");
    }
    // The security code enters the hash but never the returned address. What is hashed must match
    // what is returned up to idToken; the separator after idToken is added only outside the hash.
    const QByteArray hash = QCryptographicHash::hash((parametros + idToken + d.CSC).toLatin1(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .toUpper();
    const QString base = d.URLBase.trimmed();
    if (d.Versao == veqr200) {
        const QString prefixo = base.contains(QStringLiteral("?p=")) ? base : base + QStringLiteral("?p=");
        return prefixo + parametros + idToken + QLatin1Char('|') + QString::fromLatin1(hash);
    }
    // Continues a query the base address already has with "&", or else opens one with "?".
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + parametros + idToken
        + QStringLiteral("&cHashQRCode=") + QString::fromLatin1(hash);
}

QString GerarChaveContingencia(const TNFe &n)
{
    const bool exterior = n.Dest.EnderDest.UF.trimmed() == QLatin1String("EX");
    QString uf;
    if (exterior)
        uf = QStringLiteral("99");
    else {
        // The first two digits of the city code are the state: 3550308 gives "35". An outgoing
        // note uses the recipient's city, an incoming one the issuer's; a recipient abroad was
        // given "99" above.
        const int cMun = n.Ide.tpNF == tnSaida ? n.Dest.EnderDest.cMun : n.Emit.EnderEmit.cMun;
        uf = QString::number(cMun).left(2).rightJustified(2, QLatin1Char('0'));
    }
    QString tipo = QStringLiteral("0");
    switch (n.Ide.tpEmis) {
    case teContingencia: tipo = QStringLiteral("2"); break;
    case teFSDA: tipo = QStringLiteral("5"); break;
    case teSVCAN: tipo = QStringLiteral("6"); break;
    case teSVCRS: tipo = QStringLiteral("7"); break;
    default: break;
    }
    const QString dest = exterior ? QString(14, QLatin1Char('0'))
                                  : digitos(n.Dest.CNPJCPF).rightJustified(14, QLatin1Char('0'));
    // raw() counts ten-thousandths, so dividing by 100 leaves cents: 1234.50 is 12345000 raw, then
    // 123450, then "00000000123450".
    const qint64 centavos = n.Total.ICMSTot.vNF.roundTo(2).raw() / 100;
    const QString valor = QString::number(centavos).rightJustified(14, QLatin1Char('0'));
    const QString icms = n.Total.ICMSTot.vICMS.isZero() ? QStringLiteral("2") : QStringLiteral("1");
    const QString st = n.Total.ICMSTot.vST.isZero() ? QStringLiteral("2") : QStringLiteral("1");
    const QString dia = QStringLiteral("%1").arg(n.Ide.dEmi.toQDateTime().date().day(), 2, 10, QLatin1Char('0'));
    // The parts add up to 2 + 1 + 14 + 14 + 1 + 1 + 2 = 35 digits, one for each weight below.
    const QString corpo = uf + tipo + dest + valor + icms + st + dia;
    static const int pesos[] = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3,
                                2, 9, 8, 7, 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < corpo.size() && i < 35; ++i)
        soma += corpo[i].digitValue() * pesos[i];
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0. A
    // remainder of 4 gives 7.
    const int dv = (resto == 0 || resto == 1) ? 0 : 11 - resto;
    return corpo + QString::number(dv);
}

QByteArray ExtrairElementoNFe(const QByteArray &x)
{
    return ElementoNoEscopo(x, "NFe");
}

QString ConteudoElemento(const QByteArray &x, const QByteArray &tag)
{
    const QByteArray el = ExtrairElemento(x, tag);
    if (el.isEmpty())
        return QString();
    // A self-closing element gives the same empty text as a missing one, so callers cannot tell
    // the two apart.
    const qsizetype gt = el.indexOf('>');
    if (gt < 0 || el[gt - 1] == '/')
        return QString();
    return QString::fromUtf8(el.mid(gt + 1, el.size() - gt - 1 - tag.size() - 3));
}

QByteArray MontarNFeProc(const QByteArray &nfe, const QByteArray &prot, const QString &versao)
{
    return MontarEnvelopeDFe({"nfeProc", "NFe", versao, QStringLiteral("http://www.portalfiscal.inf.br/nfe")}, nfe, prot);
}

QByteArray InserirInfNFeSupl(const QByteArray &x, const QString &qrCode, const QString &urlChave)
{
    // the "?p=" form holds no character special to XML; the older form carries "&"
    const QByteArray qr = qrCode.contains(QLatin1String("?p=")) ? qrCode.toUtf8()
                                                                 : "<![CDATA[" + qrCode.toUtf8() + "]]>";
    QByteArray grupo = "<infNFeSupl><qrCode>" + qr + "</qrCode>";
    if (!urlChave.isEmpty())
        grupo += "<urlChave>" + urlChave.toUtf8() + "</urlChave>";
    grupo += "</infNFeSupl>";
    return InserirGrupoSuplementar(x, "infNFe", "infNFeSupl", grupo);
}
