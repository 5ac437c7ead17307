#include "support/autoridade/autoridade_cte.h"

#include "fiscal/framework/ssl/dfessl.h"

#include <QDateTime>

namespace qvrtest {

namespace {

QByteArray conteudoDe(const QByteArray &x, const QByteArray &tag)
{
    const qsizetype a = x.indexOf("<" + tag + ">");
    const qsizetype f = a < 0 ? -1 : x.indexOf("</" + tag + ">", a);
    return f < 0 ? QByteArray() : x.mid(a + tag.size() + 2, f - a - tag.size() - 2);
}

QByteArray agoraCTe()
{
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
}

} // namespace

AutoridadeCTe::AutoridadeCTe(QString pastaSchemas) : schemas(std::move(pastaSchemas))
{
    ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
}

AutoridadeCTe::~AutoridadeCTe() = default;

bool AutoridadeCTe::reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado)
{
    if (msg.startsWith("<consStatServCTe") || msg.startsWith("<consStatServCte")) {
        servico = "cte-status";
        wsdl = "CTeStatusServicoV4";
        resultado = "cteStatusServicoCTResult";
        return true;
    }
    return false;
}

QByteArray AutoridadeCTe::validar(const QByteArray &xml, const char *xsd)
{
    QString msg;
    if (ssl->Validar(AnsiString(xml), schemas + QLatin1Char('/') + QLatin1String(xsd), msg))
        return QByteArray();
    return msg.toUtf8().left(200);
}

QByteArray AutoridadeCTe::responder(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                    const QString &xMotivoRoteiro)
{
    std::lock_guard<std::mutex> g(m);
    (void)servico; // the status is the one CT-e service answered here
    QByteArray tpAmb = conteudoDe(msg, "tpAmb");
    if (tpAmb != "1")
        tpAmb = "2";
    QByteArray xMotivo;
    if (!validar(msg, "consStatServCTe_v4.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (cStatRoteiro != 0) {
        cStat = cStatRoteiro;
        xMotivo = xMotivoRoteiro.toUtf8();
    } else {
        cStat = 107;
        xMotivo = "Servico em Operacao";
    }
    return "<retConsStatServCTe xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><tpAmb>" + tpAmb
        + "</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>"
        + xMotivo + "</xMotivo><cUF>35</cUF><dhRecbto>" + agoraCTe() + "</dhRecbto><tMed>1</tMed></retConsStatServCTe>";
}

} // namespace qvrtest
