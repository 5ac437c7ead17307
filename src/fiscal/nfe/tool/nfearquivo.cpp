#include "fiscal/nfe/tool/nfearquivo.h"

#include "fiscal/framework/codificacaoxml.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/nfetexto.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "fiscal/nfe/xml/pcnnfer.h"
#include "fiscal/nfe/xml/pcnnfew.h"
#include "fiscal/framework/ssl/dfearquivo.h"
#include "platform/exception.h"
#include "platform/settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

namespace nfearquivo {

QString DecodificarXml(const QByteArray &bytes)
{
    return CodificacaoXML::DecodificarEstrito(bytes);
}

bool EhTXT(const QByteArray &bytes)
{
    QByteArray b = bytes.left(32);
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    b = b.trimmed().toUpper();
    return b.startsWith("NOTAFISCAL|") || b.startsWith("NOTA FISCAL|");
}

qint64 TamanhoMaximoArquivo()
{
    constexpr qint64 kPadrao = 16 * 1024 * 1024;
    bool ok = false;
    const qint64 v =
        platform::Settings::value(QStringLiteral("NFe"), QStringLiteral("TamanhoMaximoArquivo"), kPadrao).toLongLong(&ok);
    return ok && v > 0 ? v : kPadrao;
}

namespace {

void verificarAutenticidade(const TNFe &nfe, Carregado &c)
{
    c.assinada = !nfe.signature.SignatureValue.isEmpty();
    c.comProtocolo = !nfe.procNFe.nProt.isEmpty();
    if (!c.assinada) {
        c.digValConfere = !c.comProtocolo || nfe.procNFe.digVal.isEmpty();
        return;
    }
    const dfearquivo::Verificacao v = dfearquivo::VerificarAssinatura(
        dfearquivo::ElementoDosBytes(CodificacaoXML::NormalizarUTF8(c.bytes), "NFe"), QStringLiteral("infNFe"));
    c.falhaAssinatura = v.falha;
    c.cnpjAssinante = v.cnpjAssinante;
    c.nomeAssinante = v.nomeAssinante;
    c.digValConfere = !c.comProtocolo || nfe.procNFe.digVal.trimmed() == nfe.signature.DigestValue.trimmed();
}

} // namespace

Carregado Carregar(const QString &caminho, TNFe &nfe, qint64 tamanhoMaximo)
{
    const QByteArray bytes = dfearquivo::LerArquivo(caminho, tamanhoMaximo, QStringLiteral("NFe/TamanhoMaximoArquivo"));
    Carregado c;
    c.bytes = bytes;
    if (EhTXT(bytes)) {
        c.txt = true;
        TNFeRTXT leitor(&nfe);
        leitor.CarregarBytes(bytes);
        if (!leitor.LerTxt())
            throw Exception(QStringLiteral("O arquivo não é uma NF-e em TXT de versão conhecida (1.10, 2.00, 3.10 ou 4.00)"));
        return c;
    }
    const QString texto = DecodificarXml(bytes);
    TNFeR leitor(&nfe);
    leitor.LerXml(texto);
    for (const QString &el : leitor.ElementosNaoLidos())
        c.alertas << QStringLiteral("Elemento não mantido pelo modelo: %1 (seus valores ficam só no arquivo original)")
                         .arg(el);
    static const QRegularExpression kOffset(QStringLiteral("<dhEmi>[^<]*([+-]\\d\\d:\\d\\d)\\s*</dhEmi>"));
    const auto m = kOffset.match(texto);
    if (m.hasMatch())
        c.offsetEmissao = m.captured(1);
    verificarAutenticidade(nfe, c);
    return c;
}

QString FalhaAutenticidade(const Carregado &c)
{
    QStringList r;
    if (!c.falhaAssinatura.isEmpty())
        r << QStringLiteral("a assinatura digital não confere (%1)").arg(c.falhaAssinatura);
    if (!c.digValConfere)
        r << QStringLiteral("o digVal do protocolo de autorização difere do DigestValue da assinatura");
    return r.join(QStringLiteral("; "));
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
    const bool assinada = !nfe.signature.SignatureValue.isEmpty();
    QString assinatura = QStringLiteral("Assinada: ") + (assinada ? QStringLiteral("sim") : QStringLiteral("não"));
    if (assinada && !c.txt)
        assinatura += c.falhaAssinatura.isEmpty()
                          ? QStringLiteral(" (assinatura válida)")
                          : QStringLiteral(" (ASSINATURA INVÁLIDA: %1)").arg(c.falhaAssinatura);
    l << assinatura;
    if (nfe.procNFe.nProt.isEmpty())
        l << QStringLiteral("Protocolo: (sem protocolo)");
    else
        l << QStringLiteral("Protocolo: %1  cStat: %2 - %3").arg(nfe.procNFe.nProt).arg(nfe.procNFe.cStat).arg(nfe.procNFe.xMotivo);
    if (!c.txt && !nfe.procNFe.nProt.isEmpty())
        l << (c.digValConfere ? QStringLiteral("digVal do protocolo: confere com a assinatura")
                              : QStringLiteral("digVal do protocolo: NÃO CONFERE com a assinatura (digVal %1, "
                                               "DigestValue %2)")
                                    .arg(nfe.procNFe.digVal, nfe.signature.DigestValue));
    const QString falha = FalhaAutenticidade(c);
    if (!falha.isEmpty())
        l << QStringLiteral("Autenticidade: documento NÃO AUTÊNTICO como lido: ") + falha;
    for (const QString &a : c.alertas)
        l << QStringLiteral("Alerta: ") + a;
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
    // a document read from XML was generated by its issuer: its key and names stay as they are
    const bool recebido = !c.txt && !c.bytes.isEmpty();
    w.Opcoes().DocumentoRecebido = recebido;
    const QString idLido = nfe.infNFe.ID;
    w.TimeZoneConf().SetModoDeteccao(tzManual);
    w.TimeZoneConf().SetTimeZoneStr(c.offsetEmissao.isEmpty() ? QStringLiteral("-03:00") : c.offsetEmissao);
    w.GerarXml();
    Reescrito r;
    r.alertas = c.alertas + w.Gerador().ListaDeAlertas();
    if (!idLido.isEmpty() && idLido != nfe.infNFe.ID)
        r.alertas << QStringLiteral("A chave de acesso calculada da identificação (%1) difere da chave do documento lido "
                                    "(%2): confira tpEmis, cNF e cDV de ide")
                         .arg(VIRaUtil::OnlyNumber(nfe.infNFe.ID), VIRaUtil::OnlyNumber(idLido));
    if (!nfe.procNFe.chNFe.isEmpty() && nfe.procNFe.chNFe.trimmed() != VIRaUtil::OnlyNumber(nfe.infNFe.ID))
        r.alertas << QStringLiteral("A chave do protocolo de autorização (%1) difere da chave do documento (%2)")
                         .arg(nfe.procNFe.chNFe.trimmed(), VIRaUtil::OnlyNumber(nfe.infNFe.ID));
    QByteArray saida = w.Gerador().ArquivoFormatoXML().toUtf8();
    if (recebido) {
        const dfearquivo::Canonico lido = dfearquivo::CanonicoDoGrupo(CodificacaoXML::NormalizarUTF8(c.bytes), "infNFe");
        const dfearquivo::Canonico escrito = dfearquivo::CanonicoDoGrupo(saida, "infNFe");
        if (lido.c14n != escrito.c14n) {
            const QStringList mudancas = dfearquivo::Mudancas(lido, escrito, QStringLiteral("infNFe"));
            if (assinada || !nfe.procNFe.nProt.isEmpty()) {
                // a changed infNFe under the old signature would be a forged document
                nfe.signature.Clear();
                nfe.procNFe.nProt.clear();
                nfe.procNFe.XML_prot.clear();
                nfe.procNFe.digVal.clear();
                nfe.procNFe.cStat = 0;
                w.Opcoes().GerarTagAssinatura = taSempre;
                w.GerarXml();
                saida = w.Gerador().ArquivoFormatoXML().toUtf8();
                r.alertas << QStringLiteral("A reescrita não é canonicamente o documento lido (%1 valores mudados): a "
                                            "assinatura e o protocolo foram retirados, o arquivo gravado não está "
                                            "assinado; o documento recebido fica no arquivo original")
                                 .arg(mudancas.size());
            } else {
                r.alertas << QStringLiteral("A reescrita muda %1 valores do documento lido").arg(mudancas.size());
            }
            for (const QString &m : mudancas)
                r.alertas << QStringLiteral("Valor mudado: ") + m;
        }
    }
    r.caminho = QDir(pasta).filePath(w.ObterNomeArquivo());
    dfearquivo::GravarArquivo(r.caminho, saida);
    return r;
}

} // namespace nfearquivo
