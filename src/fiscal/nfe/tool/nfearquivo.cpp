/*
 * Loads an NF-e from XML or TXT, judges whether it can be believed, and summarises or rewrites it.
 * Carregar fills the caller's TNFe and returns a Carregado with the original bytes, the alerts
 * and, for XML, the result of VerificarAutenticidade. Resumo and Reescrever need that same pair:
 * the first turns the stored findings into text, the second compares the written XML with the kept
 * bytes. Findings are gathered as fields and worded later by Recusa, Liberavel and
 * FalhaAutenticidade, where an empty string means no objection. TirarOpcoesConfianca has to run
 * before loading, since the check uses the default trust folder.
 */
#include "fiscal/nfe/tool/nfearquivo.h"

#include "fiscal/framework/codificacaoxml.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/nfetexto.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "fiscal/nfe/xml/pcnnfer.h"
#include "fiscal/nfe/xml/pcnnfew.h"
#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/exception.h"
#include "platform/settings.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace nfearquivo {

QString DecodificarXml(const QByteArray &bytes)
{
    return CodificacaoXML::DecodificarEstrito(bytes);
}

// Explains why a file could not be read as an NF-e, testing from the coarsest cause to the finest.
// It presumes that reading has already failed: a file that passes each test still ends in the
// message that no complete note was found.
QString DiagnosticoXml(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("o arquivo está vazio");
    QByteArray inicio = bytes.left(512);
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    // The first 512 bytes decide. The cast to unsigned keeps accented bytes, from 0x80 up, out of
    // the control range, since a signed char would make them negative and so less than 0x20.
    // UTF-16 text counts as binary because of its zero bytes.
    const bool binario = std::any_of(inicio.cbegin(), inicio.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0 || (u < 0x20 && u != '\t' && u != '\n' && u != '\r');
    });
    if (binario || !inicio.trimmed().startsWith('<'))
        return QStringLiteral("o arquivo não é XML (%1 bytes de conteúdo %2)")
            .arg(bytes.size())
            .arg(binario ? QStringLiteral("binário") : QStringLiteral("de texto sem marcação"));
    int linha = 0, abertos = 0;
    QString aberto, motivo;
    const TXmlSeguro x = LerXmlSeguro(bytes.constData(), int(bytes.size()), nullptr, 0, [&](xmlParserCtxtPtr ctxt) {
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        if (e) {
            linha = e->line;
            motivo = QString::fromUtf8(e->message ? e->message : "").trimmed();
        }
        // libxml2 keeps a stack of the elements still open: nameNr is its depth and name the
        // innermost one. They are copied to locals for the messages below.
        abertos = ctxt->nameNr;
        if (ctxt->name)
            aberto = QString::fromUtf8(reinterpret_cast<const char *>(ctxt->name));
    });
    if (!x.limite.isEmpty())
        return x.limite;
    if (!x.doc) {
        const int ultimaLinha = int(bytes.count('\n')) + (bytes.endsWith('\n') ? 0 : 1);
        if (abertos > 0 && linha >= ultimaLinha)
            return QStringLiteral("o arquivo está truncado: termina no byte %1 sem fechar o elemento <%2> (%3 elementos "
                                  "abertos)")
                .arg(bytes.size())
                .arg(aberto)
                .arg(abertos);
        return QStringLiteral("o XML não está bem formado na linha %1: %2").arg(linha).arg(motivo);
    }
    const xmlNodePtr raiz = xmlDocGetRootElement(x.doc);
    const QString nome = raiz ? QString::fromUtf8(reinterpret_cast<const char *>(raiz->name)) : QString();
    xmlFreeDoc(x.doc);
    if (nome != QLatin1String("NFe") && nome != QLatin1String("nfeProc") && nome != QLatin1String("procNFe"))
        return QStringLiteral("o elemento raiz é <%1>: uma NF-e é <NFe> ou <nfeProc>").arg(nome);
    return QStringLiteral("nenhuma NF-e completa (<NFe> … </NFe>) foi encontrada no arquivo");
}

// Recognises the TXT layout by its first field, whatever its case and after an optional BOM or
// blanks: "notafiscal|1" passes. The version is left for the reader to judge.
bool EhTXT(const QByteArray &bytes)
{
    QByteArray b = bytes.left(32);
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    b = b.trimmed().toUpper();
    return b.startsWith("NOTAFISCAL|") || b.startsWith("NOTA FISCAL|");
}

qint64 TamanhoMaximoArquivo() { return TamanhoMaximoArquivoFiscal(); }

namespace {

QString dinheiroTotais(const Currency &v) { return v.toStringBR(2, true); }

} // namespace

// Compares the stored totals with the items and with each other; empty means that they agree,
// otherwise each differing field is named with both values.
QString FalhaTotais(const TNFe &nfe)
{
    // each sum over the items that count in the total, and over all of them (the layout counts
    // freight, insurance, discount and other costs of every item)
    struct Somas {
        Currency vProd, vDesc, vFrete, vSeg, vOutro;
    } contam, todos;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TProd &p = nfe.Det[i]->Prod;
        for (Somas *s : {&todos, p.IndTot == itSomaTotalNFe ? &contam : nullptr}) {
            if (!s)
                continue;
            s->vProd += p.vProd;
            s->vDesc += p.vDesc;
            s->vFrete += p.vFrete;
            s->vSeg += p.vSeg;
            s->vOutro += p.vOutro;
        }
    }
    const TICMSTot &t = nfe.Total.ICMSTot;
    // A hundredth of a unit either way is accepted: item sums of 10.00 against a total of 10.01
    // pass, against 10.02 they are reported.
    const Currency tolerancia = Currency::fromRaw(Currency::kOne / 100);
    const auto difere = [&](const Currency &a, const Currency &b) {
        const Currency d = a - b;
        return d > tolerancia || d < -tolerancia;
    };
    QStringList r;
    const auto conferir = [&](const char *campo, Currency Somas::*m, const Currency &total) {
        // A total is accepted if either sum matches it. The message quotes the sum of the counting
        // items.
        if (difere(contam.*m, total) && difere(todos.*m, total))
            r << QStringLiteral("%1 %2 e a soma dos itens %3").arg(QLatin1String(campo), dinheiroTotais(total),
                                                                  dinheiroTotais(contam.*m));
    };
    conferir("vProd", &Somas::vProd, t.vProd);
    conferir("vDesc", &Somas::vDesc, t.vDesc);
    conferir("vFrete", &Somas::vFrete, t.vFrete);
    conferir("vSeg", &Somas::vSeg, t.vSeg);
    conferir("vOutro", &Somas::vOutro, t.vOutro);
    // the total of the note from its parts; the terms that issuers write either way (the exempted
    // ICMS deducted or not, the import tax already inside vProd, the withheld single-phase ICMS) may
    // each be in or out
    const Currency base = t.vProd - t.vDesc + t.vST + t.vFCPST + t.vFrete + t.vSeg + t.vOutro + t.vIPI + t.vIPIDevol +
                          nfe.Total.ISSQNtot.vServ;
    const Currency opcionais[] = {-t.vICMSDeson, t.vII, t.vICMSMonoReten};
    bool confere = false;
    // The bits of m choose which optional terms are added: m = 5 is binary 101, so the exempted
    // ICMS is deducted and the withheld single-phase ICMS added, while vII stays out. The first of
    // the 8 mixtures within the tolerance ends the search.
    for (int m = 0; m < 8 && !confere; ++m) {
        Currency v = base;
        for (int i = 0; i < 3; ++i)
            if (m & (1 << i))
                v += opcionais[i];
        confere = !difere(v, t.vNF);
    }
    if (!confere)
        r << QStringLiteral("vNF %1 e a soma das suas parcelas %2").arg(dinheiroTotais(t.vNF), dinheiroTotais(base + t.vII));
    return r.isEmpty() ? QString() : QStringLiteral("os totais (ICMSTot) não conferem com os itens: ") + r.join(QStringLiteral("; "));
}

// Takes the trust options and their values out of the arguments, so that callers can count the
// remaining ones. The default trust folder is replaced when --confianca was given.
QStringList TirarOpcoesConfianca(QStringList a)
{
    confianca::Pasta pasta{QString(), confianca::RaizesIcpBrasil()};
    // An option needs a value after it, so one standing last stays in the list. After a removal i
    // does not advance, because the next argument has moved into its place: program, --confianca,
    // folder, resumo becomes program, resumo with i still 1.
    for (qsizetype i = 0; i + 1 < a.size();) {
        if (a[i] == QLatin1String("--confianca"))
            pasta.caminho = a[i + 1];
        else if (a[i] == QLatin1String("--raiz"))
            pasta.fixadas << a[i + 1].remove(QLatin1Char(':')).toUpper();
        else {
            ++i;
            continue;
        }
        a.remove(i, 2);
    }
    if (!pasta.caminho.isEmpty()) {
        confianca::PrepararPasta(pasta);
        confianca::DefinirPastaPadrao(pasta);
    }
    return a;
}

const QString kConstaNaSefazComo = QStringLiteral("A nota %1 (emitente %2) consta na SEFAZ como %3: %4 - %5.");

// Sorts the authority's answer into one of three results: recusa, confirmada, or motivo for an
// answer that settles nothing. An authorised status confirms the note if both digests are present
// and equal; if one is empty the result is motivo, and st 0 is worded there as no response.
RespostaSefaz AvaliarConsultaSefaz(const QString &chave, const QString &emitente, const QString &digest, int st,
                                   const QString &xMotivo, const QString &digValSefaz)
{
    RespostaSefaz r;
    r.consultada = true;
    const bool autorizada = st == 100 || st == 150;
    if (st == 217)
        r.recusa = QStringLiteral("A nota %1 (emitente %2) não consta na base de dados da SEFAZ: %3 - %4.")
                       .arg(chave, emitente)
                       .arg(st)
                       .arg(xMotivo);
    else if (autorizada && !digValSefaz.isEmpty() && !digest.isEmpty() && digValSefaz != digest)
        r.recusa = QStringLiteral("A nota %1 (emitente %2) não é a autorizada pela SEFAZ: o digVal da consulta (%3) difere do "
                                  "DigestValue do documento (%4).")
                       .arg(chave, emitente, digValSefaz, digest);
    else if (st == 101 || st == 151 || st == 155)
        r.recusa = kConstaNaSefazComo.arg(chave, emitente, QStringLiteral("cancelada")).arg(st).arg(xMotivo);
    else if (st == 110 || st == 301 || st == 302 || st == 303)
        r.recusa = kConstaNaSefazComo.arg(chave, emitente, QStringLiteral("denegada")).arg(st).arg(xMotivo);
    else if (autorizada && !digValSefaz.isEmpty() && digValSefaz == digest)
        r.confirmada = true;
    else
        r.motivo = st == 0 ? QStringLiteral("sem resposta") : QStringLiteral("%1 - %2").arg(st).arg(xMotivo);
    return r;
}

// Grounds that speak against the document itself, joined: the authority's refusal, a protocol
// digest that does not match, and totals that do not add up.
QString Autenticidade::Recusa() const
{
    QStringList r;
    if (!sefaz.recusa.isEmpty())
        r << sefaz.recusa;
    if (!digValConfere)
        r << (assinada ? QStringLiteral("o digVal do protocolo de autorização difere do DigestValue da assinatura")
                       : QStringLiteral("a nota traz protocolo de autorização, mas não a assinatura digital que o digVal "
                                        "do protocolo confere"));
    if (!falhaTotais.isEmpty())
        r << falhaTotais;
    return r.join(QStringLiteral("; "));
}

// Grounds about the signature, the first that applies. A broken signature hides the chain's state;
// the reason why the authority gave no verdict is added when there is no refusal, as Recusa
// already reports that one.
QString Autenticidade::Liberavel() const
{
    if (!falhaAssinatura.isEmpty())
        return QStringLiteral("a assinatura digital não confere (%1)").arg(falhaAssinatura);
    if (!confiavel())
        return QStringLiteral("assinatura não confiável (%1)").arg(cadeia.texto()) +
               (sefaz.recusa.isEmpty() && !sefaz.motivo.isEmpty()
                    ? QStringLiteral("; a SEFAZ não pôde ser consultada: %1").arg(sefaz.motivo)
                    : QString());
    return {};
}

Autenticidade VerificarAutenticidade(const QByteArray &xml, const TNFe &nfe)
{
    return VerificarAutenticidade(xml, nfe, confianca::PastaPadrao());
}

Autenticidade VerificarAutenticidade(const QByteArray &xml, const TNFe &nfe, const confianca::Pasta &pasta)
{
    Autenticidade c;
    c.falhaTotais = FalhaTotais(nfe);
    c.assinada = !nfe.signature.SignatureValue.isEmpty();
    c.comProtocolo = !nfe.procNFe.nProt.isEmpty();
    // Without a signature there is nothing to verify, so the chain stays unevaluated. A protocol
    // then passes only if it brings no digVal; one with a digVal has no signature to match it.
    if (!c.assinada) {
        c.digValConfere = !c.comProtocolo || nfe.procNFe.digVal.isEmpty();
        return c;
    }
    // The signature is checked on the NFe element cut out of the received XML, not on the model,
    // whose values could be written differently.
    const QByteArray el = ElementoNoEscopo(CodificacaoXML::NormalizarUTF8(xml), "NFe");
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    QString erro;
    bool ok = false;
    try {
        ok = !el.isEmpty() && ssl.VerificarAssinatura(AnsiString(el), erro, QStringLiteral("infNFe"));
        if (el.isEmpty())
            erro = QStringLiteral("NFe não encontrada no XML");
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    c.signatario = ssl.DadosSignatario();
    if (!ok) {
        c.falhaAssinatura = erro.trimmed().isEmpty() ? QStringLiteral("a assinatura não confere") : erro.trimmed();
    } else {
        // The signer's CNPJ, name and chain are taken over only after the signature verified, as
        // before that the certificate proves nothing about the note. The chain check gets the
        // moment of issue as its reference, not the current time.
        c.cnpjAssinante = ssl.DadosSignatario().CNPJ;
        c.nomeAssinante = ssl.DadosSignatario().RazaoSocial;
        c.cadeiaAvaliada = true;
        c.cadeia = confianca::VerificarCadeia(QByteArray::fromBase64(ssl.DadosSignatario().DERBase64.toLatin1()),
                                              nfe.Ide.dEmi.toMoment(), pasta);
    }
    c.digValConfere = !c.comProtocolo || nfe.procNFe.digVal.trimmed() == nfe.signature.DigestValue.trimmed();
    return c;
}

// The caller gets its note in nfe and the findings in the result; the bytes are kept because
// Reescrever compares against them.
Carregado Carregar(const QString &caminho, TNFe &nfe, qint64 tamanhoMaximo)
{
    const QByteArray bytes = LerArquivoFiscal(caminho, tamanhoMaximo);
    Carregado c;
    c.bytes = bytes;
    // TXT returns early: the element alerts, the emission offset and the authenticity check belong
    // to the XML path.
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
    // The zone of the emission time is taken from the text so that Reescrever can write it back:
    // 10:00:00-04:00 in dhEmi gives -04:00. Without one the field stays empty and Reescrever uses
    // -03:00.
    static const QRegularExpression kOffset(QStringLiteral("<dhEmi>[^<]*([+-]\\d\\d:\\d\\d)\\s*</dhEmi>"));
    const auto m = kOffset.match(texto);
    if (m.hasMatch())
        c.offsetEmissao = m.captured(1);
    // The cast assigns just the Autenticidade part of c, leaving the bytes, alerts and offset as
    // set above.
    static_cast<Autenticidade &>(c) = VerificarAutenticidade(bytes, nfe);
    return c;
}

QString FalhaAutenticidade(const Carregado &c)
{
    QStringList r;
    for (const QString &f : {c.Recusa(), c.Liberavel()})
        if (!f.isEmpty())
            r << f;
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

// Reads the findings already in c and verifies no signature itself, so an answer from the
// authority has to be stored in c before the call.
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
    // Carregar does not verify a TXT, so its empty falhaAssinatura must not be printed as a valid
    // signature.
    if (assinada && !c.txt)
        assinatura += c.falhaAssinatura.isEmpty()
                          ? QStringLiteral(" (assinatura válida)")
                          : QStringLiteral(" (ASSINATURA INVÁLIDA: %1)").arg(c.falhaAssinatura);
    l << assinatura;
    if (assinada && !c.txt && c.cadeiaAvaliada)
        l << (c.cadeia.verificada() ? QStringLiteral("Certificado do assinante: ") + c.cadeia.texto()
                                    : QStringLiteral("Certificado do assinante: assinatura não confiável: ") +
                                          c.cadeia.texto());
    if (c.sefaz.confirmada)
        l << QStringLiteral("Situação na SEFAZ: confirmada na SEFAZ (digVal e situação conferem)");
    else if (!c.sefaz.recusa.isEmpty())
        l << QStringLiteral("Situação na SEFAZ: ") + c.sefaz.recusa;
    else if (!c.sefaz.motivo.isEmpty())
        l << QStringLiteral("Situação na SEFAZ: não consultada: ") + c.sefaz.motivo;
    if (nfe.procNFe.nProt.isEmpty())
        l << QStringLiteral("Protocolo: (sem protocolo)");
    else
        l << QStringLiteral("Protocolo: %1  cStat: %2 - %3").arg(nfe.procNFe.nProt).arg(nfe.procNFe.cStat).arg(nfe.procNFe.xMotivo);
    if (!c.txt && !nfe.procNFe.nProt.isEmpty())
        l << (c.digValConfere ? QStringLiteral("digVal do protocolo: confere com a assinatura")
              : !assinada     ? QStringLiteral("digVal do protocolo: NÃO CONFERE, a nota não tem assinatura (digVal %1)")
                                    .arg(nfe.procNFe.digVal)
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

// Generates the XML again from the model and saves it in pasta. It can change the caller's nfe:
// the signature and the protocol are cleared from it when the content of a received document came
// out different.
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
    // Kept before GerarXml, because the alert below compares the key as read with the one the note
    // holds after generation.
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
        // The canonical forms of infNFe are compared, since the signature covers that group: quote
        // style or blanks between attributes do not count, a changed value does.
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
                // The first output still holds the old signature, so the XML is generated a second
                // time from the cleared model and replaces saida.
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
