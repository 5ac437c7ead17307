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
    if (msg.startsWith("<consSitCTe")) {
        servico = "cte-consulta";
        wsdl = "CTeConsultaV4";
        resultado = "cteConsultaCTResult";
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

void AutoridadeCTe::registrarAutorizada(const QString &chave, const QString &digVal)
{
    std::lock_guard<std::mutex> g(m);
    autorizadas[chave] = {digVal.toLatin1(), QByteArray::number(proximoProtocolo++), agoraCTe()};
}

QByteArray AutoridadeCTe::responder(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                    const QString &xMotivoRoteiro)
{
    std::lock_guard<std::mutex> g(m);
    if (servico == "cte-consulta")
        return consulta(msg, cStat);
    return status(msg, cStat, cStatRoteiro, xMotivoRoteiro);
}

QByteArray AutoridadeCTe::status(const QByteArray &msg, int &cStat, int cStatRoteiro, const QString &xMotivoRoteiro)
{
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

QByteArray AutoridadeCTe::consulta(const QByteArray &msg, int &cStat)
{
    const QByteArray cab = "<retConsSitCTe xmlns=\"" + kNsCTeAutoridade
        + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic>";
    const QByteArray chave = conteudoDe(msg, "chCTe");
    QByteArray xMotivo;
    QByteArray prot;
    if (!validar(msg, "consSitCTe_v4.00.xsd").isEmpty()) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (const auto it = autorizadas.find(QString::fromLatin1(chave)); it == autorizadas.end()) {
        cStat = 217;
        xMotivo = "Rejeicao: CT-e nao consta na base de dados da SEFAZ";
    } else {
        cStat = 100;
        xMotivo = "Autorizado o uso do CT-e";
        prot = "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chCTe>" + chave
            + "</chCTe><dhRecbto>" + it->second.dhRecbto + "</dhRecbto><nProt>" + it->second.nProt + "</nProt><digVal>"
            + it->second.digVal + "</digVal><cStat>100</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protCTe>";
    }
    return cab + "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>"
        + (chave.size() >= 2 ? chave.left(2) : QByteArray("35")) + "</cUF>" + prot + "</retConsSitCTe>";
}

} // namespace qvrtest
