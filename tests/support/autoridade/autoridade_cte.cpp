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
    const auto comeca = [&msg](const QByteArray &tag) {
        return msg.startsWith(tag) && msg.size() > tag.size() && (msg[tag.size()] == ' ' || msg[tag.size()] == '>');
    };
    if (comeca("<CTe") || comeca("<CTeOS") || comeca("<GTVe")) {
        const bool os = comeca("<CTeOS"), gtve = comeca("<GTVe");
        servico = os ? "cte-recepcao-os" : gtve ? "cte-recepcao-gtve" : "cte-recepcao";
        wsdl = os ? "CTeRecepcaoOSV4" : gtve ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoSincV4";
        resultado = os ? "cteRecepcaoOSResult" : gtve ? "cteRecepcaoGTVeResult" : "cteRecepcaoResult";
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
    autorizadas[chave] = {digVal.toLatin1(), QByteArray::number(proximoProtocolo++), agoraCTe(), QByteArray(), 100,
                          QByteArray("Autorizado o uso do CT-e")};
}

bool AutoridadeCTe::autorizada(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    return autorizadas.count(chave) > 0;
}

QByteArray AutoridadeCTe::recebido(const QString &chave)
{
    std::lock_guard<std::mutex> g(m);
    const auto it = autorizadas.find(chave);
    return it == autorizadas.end() ? QByteArray() : it->second.documento;
}

QByteArray AutoridadeCTe::recepcao(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                   const QString &xMotivoRoteiro)
{
    const bool os = servico == "cte-recepcao-os", gtve = servico == "cte-recepcao-gtve";
    const QByteArray raiz = os ? "retCTeOS" : gtve ? "retGTVe" : "retCTe";
    const qsizetype id = msg.indexOf("Id=\"CTe");
    const QByteArray chave = id < 0 ? QByteArray() : msg.mid(id + 7, 44);
    QByteArray xMotivo, prot;
    QString erroAssinatura;
    if (!validar(msg, os ? "cteOS_v4.00.xsd" : gtve ? "GTVe_v4.00.xsd" : "cte_v4.00.xsd").isEmpty() || chave.size() != 44) {
        cStat = 215;
        xMotivo = "Rejeicao: Falha no schema XML";
    } else if (!ssl->VerificarAssinatura(AnsiString(msg), erroAssinatura, QStringLiteral("infCte"))) {
        cStat = 297;
        xMotivo = "Rejeicao: Assinatura difere do calculado";
    } else if (const auto it = autorizadas.find(QString::fromLatin1(chave)); it != autorizadas.end()) {
        cStat = 204;
        xMotivo = "Rejeicao: Duplicidade de CT-e [nProt:" + it->second.nProt + "]";
    } else {
        // CNPJ, model, series and number as the key holds them
        const auto numeroDe = [](const QString &k) { return k.mid(6, 14) + k.mid(20, 2) + k.mid(22, 3) + k.mid(25, 9); };
        QString outra;
        for (const auto &[k, a] : autorizadas)
            if (numeroDe(k) == numeroDe(QString::fromLatin1(chave)))
                outra = k;
        const bool denegada = cStatRoteiro == 110 || cStatRoteiro == 301 || cStatRoteiro == 302;
        if (!outra.isEmpty()) {
            cStat = 539;
            xMotivo = "Rejeicao: Duplicidade de CT-e, com diferenca na Chave de Acesso [chCTe:" + outra.toLatin1() + "]";
        } else if (cStatRoteiro != 0 && !denegada) {
            // a scripted rejection: nothing kept
            cStat = cStatRoteiro;
            xMotivo = xMotivoRoteiro.toUtf8();
        } else {
            cStat = denegada ? cStatRoteiro : 100;
            xMotivo = denegada ? xMotivoRoteiro.toUtf8() : QByteArray("Autorizado o uso do CT-e");
            Autorizada a{conteudoDe(msg, "DigestValue"), QByteArray::number(proximoProtocolo++), agoraCTe(), msg, cStat, xMotivo};
            autorizadas[QString::fromLatin1(chave)] = a;
            prot = protocolo(chave, a);
        }
    }
    return "<" + raiz + " xmlns=\"" + kNsCTeAutoridade + "\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo
        + "</xMotivo>" + prot + "</" + raiz + ">";
}

QByteArray AutoridadeCTe::protocolo(const QByteArray &chave, const Autorizada &a)
{
    return "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chCTe>" + chave
        + "</chCTe><dhRecbto>" + a.dhRecbto + "</dhRecbto><nProt>" + a.nProt + "</nProt><digVal>" + a.digVal
        + "</digVal><cStat>" + QByteArray::number(a.cStat) + "</cStat><xMotivo>" + a.xMotivo + "</xMotivo></infProt></protCTe>";
}

QByteArray AutoridadeCTe::responder(const std::string &servico, const QByteArray &msg, int &cStat, int cStatRoteiro,
                                    const QString &xMotivoRoteiro)
{
    std::lock_guard<std::mutex> g(m);
    if (servico == "cte-consulta")
        return consulta(msg, cStat);
    if (servico.rfind("cte-recepcao", 0) == 0)
        return recepcao(servico, msg, cStat, cStatRoteiro, xMotivoRoteiro);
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
        cStat = it->second.cStat;
        xMotivo = it->second.xMotivo;
        prot = protocolo(chave, it->second);
    }
    return cab + "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>"
        + (chave.size() >= 2 ? chave.left(2) : QByteArray("35")) + "</cUF>" + prot + "</retConsSitCTe>";
}

} // namespace qvrtest
