// The NF-e reader: every fixture read back and written again gives the same bytes, the layout's
// asymmetries, and bad input refused with the model unchanged.

#include "nfe_apoio.h"

#include "fiscal/nfe/xml/pcnnfer.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

// Signs the infNFe element inside NFe and returns the signed document as UTF-8 bytes, ready for
// decoding or canonicalising.
QByteArray assinarLeitor(const QString &xml)
{
    return ssl().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
}

// `xmllint --c14n` of the text (the signer writes empty elements with their end tags).
QByteArray c14nLeitor(const QByteArray &xml)
{
    // The directory and the file in it are removed when this object goes out of scope, so it has
    // to outlive the run of xmllint.
    QTemporaryDir d;
    const QString caminho = d.path() + QStringLiteral("/doc.xml");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return QByteArray();
    f.write(xml);
    // Closing flushes the buffered bytes; without it xmllint could open a file that is still empty
    // or cut short.
    f.close();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), caminho});
    p.waitForFinished(60000);
    const QByteArray saida = p.readAllStandardOutput();
    // Empty output means that xmllint did not run or refused the text. Failing here keeps two
    // failed runs from passing as equal documents.
    EXPECT_FALSE(saida.isEmpty()) << p.readAllStandardError().toStdString();
    return saida;
}

// Reads `xml` into a new document and writes it again with the signature option given.
Escrito lerEscreverLeitor(const QString &xml, TpcnTagAssinatura assinatura, TNFe *saida = nullptr)
{
    // A fresh document, so whatever the second writing shows must have come from the text.
    TNFe lido;
    EXPECT_TRUE(lido.SetXMLString(xml));
    const Escrito e = escrever(lido, assinatura);
    // The document read is local to this function, so a caller that wants to inspect it gets its
    // contents through Assign.
    if (saida)
        saida->Assign(lido);
    return e;
}

} // namespace

// Comparing bytes covers the whole model at once: a field the reader drops or alters shows up as a
// difference in the second text. The alerts are compared too, since a lost value might change only
// what the writer complains about. Each fixture runs on all its layouts, with and without the
// signature option.
TEST(LeitorNFe, FixturesLidasEEscritasDaoOsMesmosBytes)
{
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        for (double v : f.versoes) {
            SCOPED_TRACE(f.nome.toStdString() + " " + QString::number(v, 'f', 2).toStdString());
            for (TpcnTagAssinatura a : {taNunca, taSempre}) {
                const Escrito original = escreverFixture(f.nome, v, a);
                const Escrito outra = lerEscreverLeitor(original.xml, a);
                EXPECT_EQ(outra.xml, original.xml);
                EXPECT_EQ(outra.alertas, original.alertas);
            }
        }
    }
}

// A signature covers the canonical form of infNFe, so it survives a read and a write only if every
// value comes back exactly as it was signed. The path is sign, read, write with the option that
// keeps an existing signature, then verify the new text.
TEST(LeitorNFe, AssinadaLidaEEscritaContinuaVerificando)
{
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        const double v = f.versoes.first();
        if (f.nome == QLatin1String("nfe-autorizada") || f.nome == QLatin1String("nfe-990"))
            continue;
        SCOPED_TRACE(f.nome.toStdString());
        const QString assinado = QString::fromUtf8(assinarLeitor(escreverFixture(f.nome, v).xml));
        TNFe lido;
        const Escrito e = lerEscreverLeitor(assinado, taSomenteSeAssinada, &lido);
        EXPECT_FALSE(lido.signature.SignatureValue.isEmpty());
        // Canonical form gives empty elements an end tag on both sides, which removes the one
        // difference in spelling between the signer's text and the writer's.
        EXPECT_EQ(c14nLeitor(e.xml.toUtf8()), c14nLeitor(assinado.toUtf8()));
        // Verified on the text as written, not on its canonical form.
        EXPECT_EQ(errosAssinatura(e.xml.toUtf8()), QString());
    }
}

namespace {

QString baseLeitor(const char *fixture = "nfe-cst", double v = 4.00)
{
    return escreverFixture(QString::fromLatin1(fixture), v).xml;
}

// The text with the first occurrence of `de` replaced (the case fails when it is absent).
QString trocarLeitor(QString x, const QString &de, const QString &para)
{
    // Only the first occurrence changes, which lets a case alter item 1 and leave the later items
    // as they were. A missing text is recorded as a failure and the input comes back unchanged;
    // ASSERT_GE cannot be used because the function returns a value.
    const qsizetype p = x.indexOf(de);
    EXPECT_GE(p, 0) << de.toStdString();
    if (p >= 0)
        x.replace(p, de.size(), para);
    return x;
}

void lerOkLeitor(TNFe &nfe, const QString &xml)
{
    // Turns a refusal into a recorded failure instead of letting it leave the test, so the blocks
    // that follow in the same test still run.
    try {
        EXPECT_TRUE(nfe.SetXMLString(xml));
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

} // namespace

// The check's parse indexes the elements for the reading: its table is the one the reader's own
// pass builds of the same text, over every fixture and the forms a parser reads alike (prefixes, a
// comment, CDATA, a processing instruction, an end tag with blanks, '>' in an attribute value, empty
// elements, texts beyond the two-byte range); a text the parser would not read in place (another
// encoding declared, blanks before the markup) is indexed by the reader alone. Reading through either gives the same model.
TEST(LeitorNFe, IndiceDaChecagemIgualAoDoLeitor)
{
    const QString x = baseLeitor();
    struct Caso {
        std::string nome;
        QString xml;
        // Whether the check is expected to fill the table, or to accept the text and leave the
        // indexing to the reader.
        bool daChecagem;
    };
    QList<Caso> casos;
    for (const nfefix::Fixture &f : nfefix::fixtures())
        casos.append({f.nome.toStdString(), escreverFixture(f.nome, f.versoes.last()).xml, true});
    // Both tags take the prefix, or the text would no longer be well formed. The index holds
    // positions in the text, so the prefix counts as part of the name.
    QString prefixado = x;
    prefixado.replace(QLatin1String("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"),
                      QLatin1String("<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\">"));
    prefixado.replace(QLatin1String("</NFe>"), QLatin1String("</n:NFe>"));
    casos.append({"prefixo", prefixado, true});
    // Each piece is a trap for a scanner that only looks for brackets: the b inside the comment
    // and the DE inside CDATA are not elements, and the brackets in the processing instruction and
    // in the attribute value close nothing. The accented letters take one QString unit but two
    // UTF-8 bytes, and the emoji takes two units and four bytes, so positions counted in bytes or
    // in characters would drift from there on.
    casos.append({"marcações", trocarLeitor(trocarLeitor(trocarLeitor(x, QStringLiteral("<ide>"),
                                                               QStringLiteral("<ide ><!-- <b>x</b> --><?pi a>b?>")),
                                                 QStringLiteral("VENDA DE MERCADORIA"),
                                                 QStringLiteral("VENDA <![CDATA[<DE>]]> \u00c7\u00c3O \U0001F600 &amp; &#x20AC;")),
                                   QStringLiteral("</ide>"), QStringLiteral("<vazio a=\"x>y\"/><b c='1' ></b></ide  >")),
                     true});
    casos.append({"iso-8859-1 declarado",
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + x.mid(x.indexOf(QLatin1String("<NFe"))),
                  false});
    // The text is cut at the NFe tag first because an XML declaration is allowed only at the very
    // start, and these leading line ends would make it an error.
    casos.append({"linha antes da marcação", QStringLiteral("\r\n") + x.mid(x.indexOf(QLatin1String("<NFe"))), false});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QVector<TLeitor::ElementoXml> indice;
        // An empty message means that the structure was accepted. It is required of the cases
        // without a table too: the check passes them and only declines to index them.
        ASSERT_EQ(VerificarEstruturaNFe(c.xml, &indice), QString());
        const QVector<TLeitor::ElementoXml> doLeitor = TLeitor::IndiceDoTexto(c.xml);
        if (c.daChecagem) {
            // The sizes must agree before the loop, which uses one index for both tables.
            ASSERT_EQ(indice.size(), doLeitor.size());
            for (qsizetype i = 0; i < indice.size(); ++i)
                ASSERT_EQ(indice[i], doLeitor[i]) << "elemento " << i;
        } else {
            EXPECT_TRUE(indice.isEmpty());
        }
        // One document goes through SetXMLString and the other through a reader given the bare
        // text. Both the result and the message are kept, so a case refused by one path must be
        // refused by the other in the same words.
        TNFe pelaChecagem, peloLeitor;
        bool lidoPelaChecagem = false, lidoPeloLeitor = false;
        QString erroChecagem, erroLeitor;
        try {
            lidoPelaChecagem = pelaChecagem.SetXMLString(c.xml);
        } catch (const Exception &e) {
            erroChecagem = e.Message();
        }
        try {
            TNFeR r(&peloLeitor);
            r.Leitor().SetArquivo(c.xml);
            lidoPeloLeitor = r.LerXml();
        } catch (const Exception &e) {
            erroLeitor = e.Message();
        }
        EXPECT_EQ(lidoPelaChecagem, lidoPeloLeitor);
        EXPECT_EQ(erroChecagem, erroLeitor);
        // Two models count as equal when they are written as the same text.
        EXPECT_EQ(escrever(pelaChecagem).xml, escrever(peloLeitor).xml);
    }
}

// The check's parse also numbers the element names (equal names, equal numbers, from 0 by first
// appearance); the reader takes the numbering only where it holds over the names: one that does not
// (every element numbered 0) is dropped, and the groups and fields read the same through all three.
TEST(LeitorNFe, NumeracaoDosNomesDaChecagemConferida)
{
    const QString x = baseLeitor();
    QVector<TLeitor::ElementoXml> indice;
    std::vector<int> numeros;
    ASSERT_EQ(VerificarEstruturaNFe(x, &indice, &numeros), QString());
    ASSERT_EQ(numeros.size(), size_t(indice.size()));
    // Rebuilds the expected numbering by hand: a name not seen before takes the number of distinct
    // names so far, and a known one repeats its own. The names a, b, a give 0, 1, 0.
    QHash<QString, int> porNome;
    for (qsizetype k = 0; k < indice.size(); ++k) {
        // The name starts one past the opening bracket and ends before nomeFim: for an ide tag
        // opening at 10, nomeFim is 14 and the length is 3.
        const QString nome = x.mid(indice[k].ini + 1, indice[k].nomeFim - indice[k].ini - 1);
        const int esperado = int(porNome.size());
        const auto it = porNome.constFind(nome);
        ASSERT_EQ(numeros[size_t(k)], it == porNome.cend() ? esperado : it.value()) << nome.toStdString();
        // For a known name this stores the same number again, so the size grows only with new
        // names.
        porNome.insert(nome, numeros[size_t(k)]);
    }
    // With several distinct names in the text, the all-zero numbering used below is certain to be
    // wrong.
    ASSERT_GT(porNome.size(), 2);

    TLeitor semNumeros, numerados, errados;
    semNumeros.SetArquivo(x);
    // Copies are passed so that the same table and numbers can be given to the next reader.
    numerados.SetArquivoIndexado(x, QVector<TLeitor::ElementoXml>(indice), std::vector<int>(numeros));
    errados.SetArquivoIndexado(x, QVector<TLeitor::ElementoXml>(indice), std::vector<int>(numeros.size(), 0));
    // Asks each reader the same questions in the same order, since the fields are read after a
    // group is selected. Many of the fields do not belong to the group at hand, and VPROD, xnome
    // and detX differ from real names by case or by one letter, so misses are compared as well as
    // hits.
    auto ler = [](TLeitor &l) {
        QStringList r;
        for (const char *grupo : {"ide", "emit", "det", "total"}) {
            r << QString::number(l.rGrupo(1, QString::fromLatin1(grupo)));
            for (const char *campo : {"natOp", "xNome", "CNPJ", "cProd", "vProd", "VPROD", "vNF"})
                r << l.rCampoTexto(QString::fromLatin1(campo));
        }
        r << QString::number(l.TemNomeNoDocumento(u"xnome")) << QString::number(l.PodeTerGrupo(u"det"))
          << QString::number(l.PodeTerGrupo(u"detX"));
        r << l.ElementosNaoLidos();
        return r;
    };
    const QStringList esperado = ler(semNumeros);
    // At least one question must be answered with 1; otherwise three readers that found nothing
    // would agree and pass.
    EXPECT_TRUE(esperado.contains(QStringLiteral("1")));
    EXPECT_EQ(ler(numerados), esperado);
    EXPECT_EQ(ler(errados), esperado);
}

TEST(LeitorNFe, EntradaRuimRecusadaComMensagemEModeloIntacto)
{
    const QString x = baseLeitor();
    const qsizetype total = x.indexOf(QLatin1String("<total>"));
    QString doisDocs = x;
    doisDocs = QStringLiteral("<lote>") + x + x + QStringLiteral("</lote>");
    struct Caso {
        const char *nome;
        QString xml;
        const char *mensagem;
    };
    // The Id cases count from the start of the attribute: name, quote and the letters NFe take 7
    // characters, the 44 digits end at 51 and the closing quote at 52. Resuming at 51 therefore
    // drops all the digits, resuming at 8 drops one and leaves 43, and cutting from 0 to 52 drops
    // the whole attribute. Other cases break the text at different depths, from a document cut
    // short to a single bad date or item number in well-formed XML.
    const QList<Caso> casos = {
        {"vazio", QString(), "vazio"},
        {"cortado no início", x.left(60), "bem formado"},
        {"cortado antes de total", x.left(total), "bem formado"},
        {"cortado antes do fim", x.left(x.size() - 8), "bem formado"},
        {"mal formado", trocarLeitor(x, QStringLiteral("</natOp>"), QStringLiteral("</natop>")), "bem formado"},
        {"dois documentos", doisDocs, "contém 2 NF-e"},
        {"DOCTYPE com entidade",
         QStringLiteral("<!DOCTYPE NFe [<!ENTITY e \"x\">]>") + trocarLeitor(x, QStringLiteral("VENDA DE MERCADORIA"), QStringLiteral("&e;")),
         "DOCTYPE"},
        {"Id sem dígitos", x.left(x.indexOf(QLatin1String("Id=\"NFe")) + 7) + x.mid(x.indexOf(QLatin1String("Id=\"NFe")) + 51),
         "Atributo Id de infNFe inválido: \"NFe\" (deve ser NFe seguido dos 44"},
        {"Id com 43 dígitos", x.left(x.indexOf(QLatin1String("Id=\"NFe")) + 7) + x.mid(x.indexOf(QLatin1String("Id=\"NFe")) + 8),
         "Atributo Id de infNFe inválido"},
        {"sem Id", x.left(x.indexOf(QLatin1String("Id=\"NFe"))) + x.mid(x.indexOf(QLatin1String("Id=\"NFe")) + 52),
         "Não encontrei o atributo: Id"},
        {"versao não numérica", trocarLeitor(x, QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("infNFe versao=\"4.x\"")),
         "Não encontrei o atributo: versao"},
        {"data inválida", trocarLeitor(x, QStringLiteral("<dhEmi>2026-01-15"), QStringLiteral("<dhEmi>2026-1X-15")), ""},
        {"número de item inválido", trocarLeitor(x, QStringLiteral("nItem=\"1\""), QStringLiteral("nItem=\"1a\"")), "nItem"},
        {"um CT-e",
         QStringLiteral("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" "
                        "Id=\"CTe35260112345678000195570010000000011000000010\"><ide><cUF>35</cUF></ide></infCte></CTe>"),
         "não contém uma NF-e"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        // The target already holds another NF-e, so a reader that clears or fills it before
        // finding the error is caught.
        nfefix::montar(nfe, QStringLiteral("nfe-simples"));
        const QString antes = escrever(nfe).xml;
        bool leu = false;
        QString mensagem;
        try {
            leu = nfe.SetXMLString(c.xml);
        } catch (const Exception &e) {
            mensagem = e.Message();
        }
        // The message is set only in the catch, so these two lines together require a refusal by
        // exception; a plain false would leave the message empty and fail.
        EXPECT_FALSE(leu);
        EXPECT_FALSE(mensagem.isEmpty());
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << mensagem.toStdString();
        // The late errors matter most here: by the time a bad item number is met, earlier parts of
        // the text may already have been read, and none of that may remain in the model.
        EXPECT_EQ(escrever(nfe).xml, antes);
    }
}

TEST(LeitorNFe, AssimetriasDoLayout)
{
    const QString x = baseLeitor();
    {
        SCOPED_TRACE("cNF zero é -2; indPag ausente em 4.00");
        TNFe n;
        // The searched text is the opening tag plus the current value, so the closing tag stays in
        // place. A code of eight zeros must come back as -2 and not as 0.
        lerOkLeitor(n, trocarLeitor(x, QStringLiteral("<cNF>") + elemento(x, QStringLiteral("cNF")), QStringLiteral("<cNF>00000000")));
        EXPECT_EQ(n.Ide.cNF, -2);
        EXPECT_EQ(n.Ide.indPag, ipNenhum);
    }
    {
        SCOPED_TRACE("cNF com zero à esquerda");
        TNFe n;
        lerOkLeitor(n, trocarLeitor(x, QStringLiteral("<cNF>") + elemento(x, QStringLiteral("cNF")), QStringLiteral("<cNF>01234567")));
        EXPECT_EQ(n.Ide.cNF, 1234567);
    }
    {
        SCOPED_TRACE("indTot ausente");
        TNFe n;
        // Only item 1 loses the element. It then reads as not adding to the total, while item 2
        // keeps its 1 and shows that the absence does not spread.
        lerOkLeitor(n, trocarLeitor(x, QStringLiteral("<indTot>1</indTot>"), QString()));
        EXPECT_EQ(n.Det[0]->Prod.IndTot, itNaoSomaTotalNFe);
        EXPECT_EQ(n.Det[1]->Prod.IndTot, itSomaTotalNFe);
    }
    {
        SCOPED_TRACE("sem dest");
        const qsizetype a = x.indexOf(QLatin1String("<dest>"));
        const qsizetype b = x.indexOf(QLatin1String("</dest>")) + 7;
        TNFe n;
        // Set to the opposite of the expected value, so the check passes only if reading actually
        // changes it.
        n.Dest.indIEDest = inContribuinte;
        lerOkLeitor(n, x.left(a) + x.mid(b));
        EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
        EXPECT_TRUE(n.Dest.CNPJCPF.isEmpty());
    }
    {
        SCOPED_TRACE("IPI sem subgrupo: CST pelo sentido");
        // Hides the outer text: this block needs a fixture that has an IPI group.
        const QString x = baseLeitor("nfe-st-difal");
        const qsizetype p = x.indexOf(QLatin1String("<IPI>"));
        ASSERT_GE(p, 0);
        const qsizetype f = x.indexOf(QLatin1String("</IPI>"), p);
        // The first IPI group is reduced to its cEnq, leaving no subgroup to carry a CST. The
        // reader then takes it from the direction of the note: tpNF 1 gives ipi03 and tpNF 0 gives
        // ipi53.
        const QString semSub = x.left(p) + QStringLiteral("<IPI><cEnq>999</cEnq></IPI>") + x.mid(f + 6);
        TNFe saida;
        lerOkLeitor(saida, semSub);
        const TDetCollectionItem *d = nullptr;
        // Not every item need have IPI, so the first one with a cEnq is the one altered above.
        for (const TDetCollectionItem *i : saida.Det)
            if (!i->Imposto.IPI.cEnq.isEmpty() && !d)
                d = i;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Imposto.IPI.CST, ipi03);
        TNFe entrada;
        lerOkLeitor(entrada, trocarLeitor(semSub, QStringLiteral("<tpNF>1</tpNF>"), QStringLiteral("<tpNF>0</tpNF>")));
        for (const TDetCollectionItem *i : entrada.Det)
            if (!i->Imposto.IPI.cEnq.isEmpty()) {
                EXPECT_EQ(i->Imposto.IPI.CST, ipi53);
                // Later items still have their own subgroup and CST, so only the first is checked.
                break;
            }
    }
    {
        SCOPED_TRACE("partilha e repasse");
        TNFe n;
        nfefix::montar(n, QStringLiteral("nfe-cst"));
        TNFe lido;
        lerOkLeitor(lido, x);
        ASSERT_EQ(lido.Det.Count(), n.Det.Count());
        // The text holds just 10, 90, 41 or 60 for these situations, so the reader must use the
        // group name to bring back the partition or the repass. The counter makes sure that the
        // fixture really contains some; without them the loop would prove nothing about it.
        int refinados = 0;
        for (int i = 0; i < n.Det.Count(); ++i) {
            EXPECT_EQ(lido.Det[i]->Imposto.ICMS.CST, n.Det[i]->Imposto.ICMS.CST) << i;
            const TpcnCSTIcms c = n.Det[i]->Imposto.ICMS.CST;
            refinados += c == cstPart10 || c == cstPart90 || c == cstRep41 || c == cstRep60;
        }
        EXPECT_GT(refinados, 0);
    }
    {
        SCOPED_TRACE("item 001 e item com espaços; CR LF no texto");
        QString y = trocarLeitor(x, QStringLiteral("nItem=\"1\""), QStringLiteral("nItem=\"001\""));
        y = trocarLeitor(y, QStringLiteral("nItem=\"2\""), QStringLiteral("nItem=\" 2 \""));
        const qsizetype p = y.indexOf(QLatin1String("</prod>"));
        // The position is found in the tail after the first closing prod tag and then shifted back
        // by p + 7, so the text lands just before the end of the same item.
        y.insert(p + 7 + y.mid(p + 7).indexOf(QLatin1String("</det>")), QStringLiteral("<infAdProd>linha 1\r\nlinha 2</infAdProd>"));
        TNFe n;
        lerOkLeitor(n, y);
        ASSERT_GE(n.Det.Count(), 2);
        EXPECT_EQ(n.Det[0]->Prod.nItem, 1);
        // The number alone is not enough: a filled product code shows that the fields of an item
        // with an odd nItem are still found.
        EXPECT_FALSE(n.Det[0]->Prod.cProd.isEmpty());
        EXPECT_EQ(n.Det[1]->Prod.nItem, 2);
        EXPECT_FALSE(n.Det[1]->Prod.cProd.isEmpty());
        // An XML parser turns CR LF into a single LF, so getting both characters back shows that
        // the text is taken as it stands.
        EXPECT_EQ(n.Det[0]->infAdProd, QStringLiteral("linha 1\r\nlinha 2"));
    }
    {
        SCOPED_TRACE("2.00: datas separadas; pagamentos não lidos");
        const QString v2 = baseLeitor("nfe-cst", 2.00);
        TNFe n;
        // This payment is there before the reading. On 2.00 it must remain the only one, neither
        // cleared nor joined by others.
        n.pag.New()->vPag = nfefix::C("1.00");
        lerOkLeitor(n, v2);
        EXPECT_EQ(n.pag.Count(), 1);
        EXPECT_FALSE(n.Ide.dEmi.isZero());
    }
    {
        SCOPED_TRACE("bare e nfeProc dão o mesmo modelo; só o segundo preenche procNFe");
        const QString proc = baseLeitor("nfe-autorizada");
        const qsizetype a = proc.indexOf(QLatin1String("<NFe "));
        const qsizetype b = proc.indexOf(QLatin1String("</NFe>")) + 6;
        TNFe nuNFe, comProc;
        // The slice runs from the opening NFe tag to the end of its closing tag, whose six
        // characters were added to b, leaving out the envelope and the protocol.
        lerOkLeitor(nuNFe, proc.mid(a, b - a));
        lerOkLeitor(comProc, proc);
        EXPECT_TRUE(nuNFe.procNFe.nProt.isEmpty());
        EXPECT_FALSE(comProc.procNFe.nProt.isEmpty());
        // The protocol is kept as the exact text read, besides the values taken from it.
        EXPECT_EQ(comProc.procNFe.XML_prot, grupo(proc, QStringLiteral("protNFe")));
        // With the protocol number and text cleared, the document from the envelope must be
        // written exactly like the bare one.
        comProc.procNFe.nProt.clear();
        comProc.procNFe.XML_prot.clear();
        EXPECT_EQ(escrever(comProc).xml, escrever(nuNFe).xml);
    }
}

// The emission and the authorisation keep the offsets they were written with: an envelope read on any
// machine and written again states the same moments (a value without an offset takes the writer's).
TEST(LeitorNFe, DatasDoEnvelopeVoltamComOFusoLido)
{
    const QString proc = baseLeitor("nfe-autorizada");
    struct C { const char *emissao, *autorizacao, *emissaoEscrita, *autorizacaoEscrita; };
    // The second row gives the two dates different offsets, so each must keep its own. In the last
    // one Z is read as a zero offset and comes back spelled +00:00.
    const C casos[] = {
        {"-03:00", "-03:00", "-03:00", "-03:00"},
        {"+00:00", "-03:00", "+00:00", "-03:00"},
        {"-02:00", "-02:00", "-02:00", "-02:00"},
        {"-04:00", "Z", "-04:00", "+00:00"},
    };
    for (const C &c : casos) {
        SCOPED_TRACE(std::string(c.emissao) + " " + c.autorizacao);
        const QString dhEmi = elemento(proc, QStringLiteral("dhEmi"));
        // Nineteen characters of date and time plus six of offset; the left(19) calls below rely
        // on this to swap the offset alone.
        ASSERT_EQ(dhEmi.size(), 25);
        QString x = trocarLeitor(proc, QStringLiteral("<dhEmi>") + dhEmi,
                                 QStringLiteral("<dhEmi>") + dhEmi.left(19) + QLatin1String(c.emissao));
        x = trocarLeitor(x, QStringLiteral("<dhRecbto>2026-01-15T10:31:05-03:00"),
                         QStringLiteral("<dhRecbto>2026-01-15T10:31:05") + QLatin1String(c.autorizacao));
        TNFe n;
        lerOkLeitor(n, x);
        EXPECT_TRUE(n.Ide.dEmi.hasOffset());
        EXPECT_TRUE(n.procNFe.dhRecbto.hasOffset());
        // the protocol rebuilt from its values, not embedded as read
        n.procNFe.XML_prot.clear();
        const QString escrito = escrever(n).xml;
        // The first 19 characters are expected unchanged as well: converting the moment to another
        // offset would move the clock time and fail here.
        EXPECT_EQ(elemento(escrito, QStringLiteral("dhEmi")), dhEmi.left(19) + QLatin1String(c.emissaoEscrita));
        EXPECT_EQ(elemento(escrito, QStringLiteral("dhRecbto")),
                  QStringLiteral("2026-01-15T10:31:05") + QLatin1String(c.autorizacaoEscrita));
    }
}
