#include "fiscal/nfe/tool/nfearquivo.h"

#include "fiscal/framework/virautil.h"
#include "fiscal/nfe/model/nfetexto.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "fiscal/nfe/xml/pcnnfer.h"
#include "fiscal/nfe/xml/pcnnfew.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace nfearquivo {

QString DecodificarXml(const QByteArray &bytes)
{
    if (const std::optional<QString> marcado = TextoPelaMarca(bytes))
        return *marcado;
    static const QRegularExpression kDecl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const auto m = kDecl.match(QString::fromLatin1(bytes.left(200)));
    QString nome = m.hasMatch() ? m.captured(1) : QStringLiteral("UTF-8");
    QStringDecoder d(nome.toLatin1().constData());
    if (!d.isValid())
        throw Exception(QStringLiteral("Codificação desconhecida na declaração do XML: ") + nome);
    const QString t = d(bytes);
    if (d.hasError())
        throw Exception(QStringLiteral("O arquivo não está na codificação %1 que declara").arg(nome));
    return t;
}

bool EhTXT(const QByteArray &bytes)
{
    QByteArray b = bytes.left(32);
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    b = b.trimmed().toUpper();
    return b.startsWith("NOTAFISCAL|") || b.startsWith("NOTA FISCAL|");
}

Carregado Carregar(const QString &caminho, TNFe &nfe)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo: ") + caminho);
    const QByteArray bytes = f.readAll();
    Carregado c;
    if (EhTXT(bytes)) {
        c.txt = true;
        TNFeRTXT leitor(&nfe);
        leitor.CarregarBytes(bytes);
        if (!leitor.LerTxt())
            throw Exception(QStringLiteral("O arquivo não é uma NF-e em TXT de versão conhecida (1.10, 2.00, 3.10 ou 4.00)"));
        return c;
    }
    const QString texto = DecodificarXml(bytes);
    nfe.SetXMLString(texto);
    static const QRegularExpression kOffset(QStringLiteral("<dhEmi>[^<]*([+-]\\d\\d:\\d\\d)\\s*</dhEmi>"));
    const auto m = kOffset.match(texto);
    if (m.hasMatch())
        c.offsetEmissao = m.captured(1);
    return c;
}

namespace {

QString dinheiro(const Currency &v) { return v.toString(2); }

QString parte(const QString &doc, const QString &nome)
{
    if (doc.isEmpty() && nome.isEmpty())
        return QStringLiteral("(não informado)");
    return doc.isEmpty() ? nome : doc + QStringLiteral(" - ") + nome;
}

} // namespace

QString Resumo(const TNFe &nfe, const Carregado &c)
{
    QStringList l;
    const QString modelo = nfe.Ide.modelo == 65 ? QStringLiteral("65 (NFC-e)") : QString::number(nfe.Ide.modelo) +
                                                                                     QStringLiteral(" (NF-e)");
    l << QStringLiteral("Arquivo: ") + (c.txt ? QStringLiteral("TXT") : QStringLiteral("XML"));
    l << QStringLiteral("Modelo: ") + modelo;
    l << QStringLiteral("Layout: ") + QString::number(nfe.infNFe.Versao(), 'f', 2);
    l << QStringLiteral("Chave: ") + VIRaUtil::OnlyNumber(nfe.infNFe.ID);
    l << QStringLiteral("Número: %1  Série: %2").arg(nfe.Ide.nNF).arg(nfe.Ide.serie);
    l << QStringLiteral("Emissão: ") + nfe.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    l << QStringLiteral("Emitente: ") + parte(nfe.Emit.CNPJCPF, nfe.Emit.xNome);
    const QString docDest = nfe.Dest.CNPJCPF.isEmpty() ? nfe.Dest.idEstrangeiro : nfe.Dest.CNPJCPF;
    l << QStringLiteral("Destinatário: ") + parte(docDest, nfe.Dest.xNome);
    l << QStringLiteral("Itens: %1").arg(nfe.Det.Count());
    l << QStringLiteral("Valor total (vNF): ") + dinheiro(nfe.Total.ICMSTot.vNF);
    QStringList pags;
    for (const TpagCollectionItem *p : nfe.pag)
        pags << FormaPagamentoToStr(p->tPag) + QStringLiteral(" ") + dinheiro(p->vPag);
    l << QStringLiteral("Pagamentos: ") + (pags.isEmpty() ? QStringLiteral("(nenhum)") : pags.join(QStringLiteral("; ")));
    if (!nfe.pag.vTroco.isZero())
        l << QStringLiteral("Troco: ") + dinheiro(nfe.pag.vTroco);
    l << QStringLiteral("Assinada: ") + (nfe.signature.SignatureValue.isEmpty() ? QStringLiteral("não") : QStringLiteral("sim"));
    if (nfe.procNFe.nProt.isEmpty())
        l << QStringLiteral("Protocolo: (sem protocolo)");
    else
        l << QStringLiteral("Protocolo: %1  cStat: %2 - %3").arg(nfe.procNFe.nProt).arg(nfe.procNFe.cStat).arg(nfe.procNFe.xMotivo);
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Reescrito Reescrever(TNFe &nfe, const Carregado &c, const QString &pasta)
{
    TNFeW w(&nfe);
    w.Gerador().Opcoes().RetirarAcentos = false;
    w.Gerador().Opcoes().RetirarEspacos = false;
    const bool assinada = !nfe.signature.SignatureValue.isEmpty();
    w.Opcoes().GerarTagAssinatura = assinada ? taSomenteSeAssinada : taSempre;
    // Written as received: the invoice fields stay optional as the layout has them.
    w.Opcoes().CamposFatObrigatorios = false;
    const QString idLido = nfe.infNFe.ID;
    w.TimeZoneConf().SetModoDeteccao(tzManual);
    w.TimeZoneConf().SetTimeZoneStr(c.offsetEmissao.isEmpty() ? QStringLiteral("-03:00") : c.offsetEmissao);
    w.GerarXml();
    Reescrito r;
    r.alertas = w.Gerador().ListaDeAlertas();
    if (!idLido.isEmpty() && idLido != nfe.infNFe.ID)
        r.alertas << QStringLiteral("A chave de acesso calculada da identificação (%1) difere da chave do documento lido "
                                    "(%2): confira tpEmis, cNF e cDV de ide")
                         .arg(VIRaUtil::OnlyNumber(nfe.infNFe.ID), VIRaUtil::OnlyNumber(idLido));
    QDir().mkpath(pasta);
    r.caminho = QDir(pasta).filePath(w.ObterNomeArquivo());
    QSaveFile f(r.caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + r.caminho);
    f.write(w.Gerador().ArquivoFormatoXML().toUtf8());
    if (!f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + r.caminho);
    return r;
}

} // namespace nfearquivo
