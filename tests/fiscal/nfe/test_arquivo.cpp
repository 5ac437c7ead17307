// A stored NF-e file as qvr-nfe reads it: a signed document verified as read (signature and the
// protocol's digVal), elements the model does not hold named, encodings read strictly, bounds checked
// before the parse, and the rewrite of a received document kept canonical or unsigned.

#include "nfe_apoio.h"

#include "fiscal/framework/xmlseguro.h"
#include "fiscal/nfe/tool/nfearquivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

// ASSERT_TRUE returns from the function it stands in, so a file that cannot be opened ends this
// helper and marks the test failed, but the calling test goes on. Truncate lets the cases of a
// loop reuse one path without leftovers of a longer document.
void gravarArquivoArquivo(const QString &caminho, const QByteArray &b)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

QByteArray lerArquivoArquivo(const QString &caminho)
{
    QFile f(caminho);
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile here. If
    // the open fails, the failure is recorded and the caller gets an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

// An authorised document: the fixture signed with the test certificate, in an nfeProc whose
// protocol carries the signature's digest; issued now, while the test certificate is valid.
QByteArray autorizadaArquivo(const QString &fixture = QStringLiteral("nfe-cst"))
{
    TNFe modelo;
    nfefix::montar(modelo, fixture, 4.00);
    // The dates have to be set before escrever, since the signature made below covers them;
    // changing them afterwards would break the digest.
    modelo.Ide.dEmi = TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60));
    modelo.Ide.dSaiEnt = modelo.Ide.dEmi;
    const QString xml = escrever(modelo, taSempre).xml;
    QByteArray nfe = ssl().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    // A declaration is allowed at the start of a document and nowhere else. The signed note goes
    // inside nfeProc, which writes its own declaration, so one left here would make the envelope
    // malformed. The +2 steps over the two characters of "?>".
    if (nfe.startsWith("<?xml"))
        nfe = nfe.mid(nfe.indexOf("?>") + 2).trimmed();
    const QString t = QString::fromUtf8(nfe);
    // The key is taken from the signed text and not from the model, so the protocol's chNFe names
    // the very document that was signed. Without a match it would be empty.
    const QString chave = QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(t).captured(1);
    // digVal repeats the DigestValue of the signature. That equality ties the protocol to the
    // note, and the tests below break it from either side: by changing digVal or by removing the
    // signature.
    const QByteArray prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
                            chave.toLatin1() + "</chNFe><dhRecbto>2026-01-15T10:31:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
                            "<digVal>" + elemento(t, QStringLiteral("DigestValue")).toLatin1() +
                            "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" +
           nfe + prot + "</nfeProc>";
}

// What one load gave. An empty erro means that both Carregar and Resumo ran through; otherwise it
// holds the message of the exception and resumo stays empty.
struct LidoArquivo {
    nfearquivo::Carregado c;
    QString erro;
    QString resumo;
};

// Loads bytes through a real file, as the program does. The temporary folder is deleted on return,
// so whatever a test checks afterwards has to come from the returned record and not from the path.
LidoArquivo carregarArquivo(const QByteArray &bytes, qint64 limite = nfearquivo::TamanhoMaximoArquivo())
{
    QTemporaryDir d;
    const QString caminho = d.path() + QStringLiteral("/doc.xml");
    gravarArquivoArquivo(caminho, bytes);
    LidoArquivo l;
    TNFe nfe;
    // Called here for its effect on this process, as the result is dropped; rodarArquivo appends
    // that same result to the command line of the program it starts.
    opcoesConfianca();
    try {
        l.c = nfearquivo::Carregar(caminho, nfe, limite);
        l.resumo = nfearquivo::Resumo(nfe, l.c);
    } catch (const Exception &e) {
        l.erro = e.Message();
    }
    return l;
}

// Result of one run of the program. The two streams are kept apart because the tests look for the
// summary in out and for the reason of a refusal in err.
struct ExecucaoArquivo {
    int rc = -1;
    QString out, err;
};
ExecucaoArquivo rodarArquivo(const QStringList &args)
{
    QProcess p;
    p.start(programaNfe(), args + opcoesConfianca());
    p.waitForFinished(120000);
    // A crash is turned into -1, so it cannot pass for the exit code 1 that the tests expect from
    // an orderly refusal.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Replaces the first occurrence and leaves later ones, so "<qCom>" changes the first item alone.
// The text is a copy, so the caller's document stays as it was. If the text sought is missing, the
// failure is recorded and the document comes back unchanged.
QString trocarUmaArquivo(QString x, const QString &de, const QString &para)
{
    const qsizetype p = x.indexOf(de);
    EXPECT_GE(p, 0) << de.toStdString();
    return p < 0 ? x : x.replace(p, de.size(), para);
}

} // namespace

// Takes every case through the library and then through the program. Loading a tampered document
// must succeed and report what is wrong; the refusal comes when the DANFE is asked for.
TEST(ArquivoNFe, AssinadaVerificadaAoLerEAdulteradaRecusadaNoDanfe)
{
    const QByteArray boa = autorizadaArquivo();
    // Control on the starting document: if it did not verify, the altered cases would fail for the
    // wrong reason. ASSERT stops the test here, before any of them is built.
    ASSERT_EQ(errosAssinatura(boa), QString());
    const QString texto = QString::fromUtf8(boa);
    const QString vNF = elemento(texto, QStringLiteral("vNF"));
    struct Caso {
        const char *nome;
        QByteArray bytes;
        const char *resumo;
        const char *recusa; // empty: the DANFE is printed
    };
    // Each altered case breaks one link. Ending vNF in 1, as 100.00 to 100.01, changes signed
    // content, so the signature fails while digVal still equals DigestValue. The protocol lies
    // outside the signed element, so "AAAA" before digVal leaves the signature valid and makes
    // just that comparison fail.
    const QList<Caso> casos = {
        {"autêntica", boa, "Assinada: sim (assinatura válida)", ""},
        {"total adulterado",
         trocarUmaArquivo(texto, QStringLiteral("<vNF>") + vNF, QStringLiteral("<vNF>") + vNF.left(vNF.size() - 1) + QLatin1Char('1'))
             .toUtf8(),
         "ASSINATURA INVÁLIDA", "a assinatura digital não confere"},
        {"digVal de outro documento",
         trocarUmaArquivo(texto, QStringLiteral("<digVal>"), QStringLiteral("<digVal>AAAA")).toUtf8(),
         "digVal do protocolo: NÃO CONFERE", "o digVal do protocolo de autorização difere"},
        {"protocolo sem a assinatura",
         [&] {
             // Cuts from the opening of the signature to the end of its closing tag. The first
             // "<Signature" found is the outer element, since SignatureValue and the like stand
             // inside it. The protocol stays, which makes this a note said to be authorised but
             // not signed.
             const qsizetype a = boa.indexOf("<Signature"), b = boa.indexOf("</Signature>");
             return boa.left(a) + boa.mid(b + int(qstrlen("</Signature>")));
         }(),
         "digVal do protocolo: NÃO CONFERE, a nota não tem assinatura",
         "a nota traz protocolo de autorização, mas não a assinatura digital"},
    };
    QTemporaryDir d;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const LidoArquivo l = carregarArquivo(c.bytes);
        ASSERT_EQ(l.erro, QString());
        EXPECT_TRUE(l.resumo.contains(QString::fromUtf8(c.resumo))) << l.resumo.toStdString();
        // The first character of recusa is the terminator when the text is empty, so this demands
        // an empty failure for the authentic document and some failure for the others.
        EXPECT_EQ(nfearquivo::FalhaAutenticidade(l.c).isEmpty(), *c.recusa == 0);
        const QString xml = d.filePath(QStringLiteral("doc.xml")), pdf = d.filePath(QStringLiteral("doc.pdf"));
        // The cases share one path and the authentic one, which comes first, does print. Without
        // this removal its PDF would still be there when a refused case checks that none was
        // written.
        QFile::remove(pdf);
        gravarArquivoArquivo(xml, c.bytes);
        const ExecucaoArquivo resumo = rodarArquivo({QStringLiteral("resumo"), xml});
        EXPECT_TRUE(resumo.out.contains(QString::fromUtf8(c.resumo))) << resumo.out.toStdString();
        const ExecucaoArquivo danfe = rodarArquivo({QStringLiteral("danfe"), xml, pdf});
        if (*c.recusa == 0) {
            EXPECT_EQ(danfe.rc, 0) << danfe.err.toStdString();
            continue;
        }
        EXPECT_EQ(danfe.rc, 1);
        EXPECT_TRUE(danfe.err.contains(QStringLiteral("DANFE recusado: ") + QString::fromUtf8(c.recusa))) << danfe.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        // The same file prints once the option gives up fiscal value. This shows that the refusal
        // above rests on authenticity and not on a document the DANFE could not draw.
        EXPECT_EQ(rodarArquivo({QStringLiteral("danfe"), xml, pdf, QStringLiteral("--sem-valor-fiscal")}).rc, 0);
        EXPECT_TRUE(QFile::exists(pdf));
    }
}

// Covers both outcomes of Reescrever: the note comes back under its own signature and protocol
// when nothing signed has changed, and without both when something has, with the changes listed as
// alerts.
TEST(ArquivoNFe, ReescritaDaRecebidaCanonicaOuSemAssinaturaComAsMudancas)
{
    QTemporaryDir d;
    // the same canonical infNFe: written under its signature, which still verifies
    const QByteArray boa = autorizadaArquivo();
    gravarArquivoArquivo(d.filePath(QStringLiteral("boa.xml")), boa);
    TNFe nfe;
    nfearquivo::Carregado c = nfearquivo::Carregar(d.filePath(QStringLiteral("boa.xml")), nfe);
    // The test does not create the folder "saida"; the read that follows would fail if the rewrite
    // had not made it and written the file there.
    nfearquivo::Reescrito r = nfearquivo::Reescrever(nfe, c, d.filePath(QStringLiteral("saida")));
    const QByteArray escrito = lerArquivoArquivo(r.caminho);
    EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("foram retirados")), 0) << r.alertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(errosAssinatura(escrito), QString());
    // The envelope schema applies because the protocol was kept. The second rewrite below loses it
    // and is checked against the schema of the bare NFe.
    EXPECT_EQ(errosEsquema(escrito, QStringLiteral("procNFe_v4.00.xsd")), QString());

    // a homologation document of another issuer with its own names, a key that ide disagrees with
    // and a value written in another form: names and key kept, the changed values listed, unsigned
    QString outra = QString::fromUtf8(boa);
    const QString chave = QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(outra).captured(1);
    // The lazy group takes what stands between dest and its first xNome, and \\1 puts it back, so
    // the name changes and the recipient's document number does not. The issuer's xNome comes
    // outside dest and is not touched.
    outra.replace(QRegularExpression(QStringLiteral("<dest>(.*?)<xNome>[^<]*</xNome>")), QStringLiteral("<dest>\\1<xNome>CLIENTE DE TESTE</xNome>"));
    const QString cNF = elemento(outra, QStringLiteral("cNF"));
    // Adds one to the numeric code and pads it to eight digits: 00001234 becomes 00001235, and
    // 99999999 wraps to 00000000. The Id keeps the old code, so ide and key now disagree.
    outra = trocarUmaArquivo(outra, QStringLiteral("<cNF>") + cNF, QStringLiteral("<cNF>") + QString::number((cNF.toInt() + 1) % 100000000).rightJustified(8, QLatin1Char('0')));
    // A leading zero, as 10.0000 to 010.0000, leaves the number equal but not the text. The
    // signature covers text, so this alone is enough to make the rewritten infNFe differ from the
    // one read.
    outra = trocarUmaArquivo(outra, QStringLiteral("<qCom>"), QStringLiteral("<qCom>0"));
    gravarArquivoArquivo(d.filePath(QStringLiteral("outra.xml")), outra.toUtf8());
    TNFe nfe2;
    c = nfearquivo::Carregar(d.filePath(QStringLiteral("outra.xml")), nfe2);
    // A second folder, because this document has the same key as the first and the file name is
    // built from the key.
    r = nfearquivo::Reescrever(nfe2, c, d.filePath(QStringLiteral("saida2")));
    const QString e = QString::fromUtf8(lerArquivoArquivo(r.caminho));
    EXPECT_TRUE(r.caminho.endsWith(chave + QStringLiteral("-nfe.xml"))) << r.caminho.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("Id=\"NFe") + chave + QLatin1Char('"')));
    EXPECT_TRUE(e.contains(QStringLiteral("<xNome>CLIENTE DE TESTE</xNome>")));
    EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("difere da chave do documento lido")), 1);
    EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("a assinatura e o protocolo foram retirados")), 1);
    // The text sought stops right after the added zero, so the check does not depend on the
    // quantity in the fixture. The path names the item by its position, starting at 1.
    EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("Valor mudado: infNFe/det[1]/prod/qCom: \"0")), 1)
        << r.alertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(elemento(e, QStringLiteral("SignatureValue")).isEmpty());
    EXPECT_FALSE(e.contains(QLatin1String("<protNFe")));
    EXPECT_EQ(errosEsquema(e.toUtf8(), QStringLiteral("nfe_v4.00.xsd")), QString());
}

TEST(ArquivoNFe, GruposQueOModeloNaoTemAvisadosUmAUm)
{
    QString x = escreverFixture(QStringLiteral("nfe-cst")).xml;
    x = trocarUmaArquivo(x, QStringLiteral("</imposto>"),
                  QStringLiteral("<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>100.00</vBC>"
                                 "<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.10</vIBSUF></gIBSUF></gIBSCBS></IBSCBS></imposto>"));
    x = trocarUmaArquivo(x, QStringLiteral("</total>"),
                  QStringLiteral("<IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS></IBSCBSTot><vNFTot>100.10</vNFTot></total>"));
    x = trocarUmaArquivo(x, QStringLiteral("</ide>"), QStringLiteral("<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>0.0000</pRedutor></gCompraGov></ide>"));
    const LidoArquivo l = carregarArquivo(x.toUtf8());
    ASSERT_EQ(l.erro, QString());
    // Four groups were put in, and the alerts name these four and none of their children: gIBSUF
    // and vIBSUF, for example, are covered by the one for IBSCBS.
    EXPECT_EQ(l.c.alertas.size(), 4) << l.c.alertas.join(QLatin1Char('\n')).toStdString();
    // The space after the path ends the match, so the entry for det/imposto/IBSCBS could not be
    // met by an alert for something deeper, such as IBSCBS/CST.
    for (const char *caminho : {"NFe/infNFe/ide/gCompraGov", "NFe/infNFe/det/imposto/IBSCBS", "NFe/infNFe/total/IBSCBSTot",
                                "NFe/infNFe/total/vNFTot"})
        EXPECT_EQ(alertasCom(l.c.alertas, QStringLiteral("Elemento não mantido pelo modelo: ") + QString::fromLatin1(caminho) +
                                               QLatin1Char(' ')),
                  1)
            << caminho;
    EXPECT_TRUE(l.resumo.contains(QStringLiteral("Alerta: Elemento não mantido pelo modelo: NFe/infNFe/total/vNFTot")));
    // The bytes read are kept unchanged beside the model, so the content the model has no place
    // for is still at hand.
    EXPECT_EQ(l.c.bytes, x.toUtf8());
    // a document the model holds whole has none
    EXPECT_EQ(carregarArquivo(escreverFixture(QStringLiteral("nfe-cst")).xml.toUtf8()).c.alertas, QStringList());
    EXPECT_EQ(carregarArquivo(autorizadaArquivo()).c.alertas, QStringList());
}

TEST(ArquivoNFe, CodificacaoPelaMarcaDeclaracaoOuRegra)
{
    const QString x = escreverFixture(QStringLiteral("nfe-cst")).xml;
    QString comAcento = x;
    comAcento.replace(QStringLiteral("<xNome>EMPRESA TESTE LTDA</xNome>"), QStringLiteral("<xNome>SOLUÇÕES LTDA</xNome>"));
    // QString::replace says nothing when it finds no match. If the fixture's company name changed,
    // the document would hold no accented letter from here and the cases below would test nothing.
    ASSERT_NE(comAcento, x);
    // Latin-1 and Windows-1252 differ just in the bytes 0x80 to 0x9F. Ç (0xC7) and Õ (0xD5) are
    // the same in both, so these bytes serve for either declaration.
    const QByteArray cp1252 = QByteArray(comAcento.toLatin1());
    // Offset of the Ç, four bytes after the start of "SOLU". In UTF-8 0xC7 opens a two-byte
    // sequence, and the 0xD5 after it is no continuation byte, so a strict reader stops here.
    const qsizetype posC = cp1252.indexOf("SOLU") + 4;
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QString erro; // empty: read, the name as written
    };
    // The position in the message counts from the start of the file: the mark adds 3 bytes and the
    // declaration 38. A stated encoding is binding, so the same bytes that fail under a UTF-8 mark
    // or declaration are read when nothing is stated.
    const QList<Caso> casos = {
        {"marca UTF-8 e bytes Windows-1252", "\xEF\xBB\xBF" + cp1252,
         QStringLiteral("UTF-8 que a marca de ordem de bytes indica: byte inválido 0xc7 na posição %1").arg(posC + 3)},
        {"declaração UTF-8 e bytes Windows-1252", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cp1252,
         QStringLiteral("UTF-8 que a declaração do XML indica: byte inválido 0xc7 na posição %1").arg(posC + 38)},
        {"declaração desconhecida", "<?xml version=\"1.0\" encoding=\"EBCDIC-XYZ\"?>" + comAcento.toUtf8(),
         QStringLiteral("Codificação desconhecida na declaração do XML: ebcdic-xyz")},
        {"Windows-1252 sem declaração", cp1252, QString()},
        {"ISO-8859-1 declarada", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cp1252, QString()},
        {"UTF-8 sem declaração", comAcento.toUtf8(), QString()},
        {"marca UTF-8", "\xEF\xBB\xBF" + comAcento.toUtf8(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const LidoArquivo l = carregarArquivo(c.bytes);
        if (c.erro.isEmpty()) {
            EXPECT_EQ(l.erro, QString());
            EXPECT_TRUE(l.resumo.contains(QStringLiteral("SOLUÇÕES LTDA"))) << l.resumo.toStdString();
        } else {
            EXPECT_TRUE(l.erro.contains(c.erro)) << l.erro.toStdString() << " / " << c.erro.toStdString();
        }
    }
}

TEST(ArquivoNFe, LimitesRecusadosAntesDeLerComMensagem)
{
    const QString x = escreverFixture(QStringLiteral("nfe-cst")).xml;
    const QString det = grupo(x, QStringLiteral("det"));
    ASSERT_FALSE(det.isEmpty());
    QString itens;
    // Items are numbered 1 to 991, one more than the 990 allowed, so the refusal has to name item
    // 991.
    for (int i = 1; i <= 991; ++i) {
        QString d = det;
        d.replace(QRegularExpression(QStringLiteral("nItem=\"\\d+\"")), QStringLiteral("nItem=\"%1\"").arg(i));
        itens += d;
    }
    // The attribute names all differ (a0, a1, a2 and so on), since a repeated name is an XML error
    // in itself and could be refused for that and not for the count.
    QString atributos;
    for (int i = 0; i < 200000; ++i)
        atributos += QStringLiteral(" a%1=\"1\"").arg(i);
    struct Caso {
        const char *nome;
        QString xml;
        const char *erro;
    };
    // The texts stay well formed, such as 5000 opening tags with 5000 closing ones, so a limit is
    // what refuses them. xProd goes one character over its 120, which pins the boundary; infCpl
    // has ten times its 5000.
    const QList<Caso> casos = {
        {"200.000 atributos", trocarUmaArquivo(x, QStringLiteral("<ide>"), QStringLiteral("<ide") + atributos + QLatin1Char('>')),
         "O elemento ide tem mais de 64 atributos"},
        {"profundidade", trocarUmaArquivo(x, QStringLiteral("</pag>"), QStringLiteral("</pag>") + QStringLiteral("<a>").repeated(5000) + QStringLiteral("</a>").repeated(5000)),
         "passa de 100 níveis de elementos"},
        {"991 itens", trocarUmaArquivo(x, det, itens), "A NF-e passa de 990 itens, o limite do leiaute: recusada no item 991"},
        {"infCpl de 50.000 caracteres",
         trocarUmaArquivo(x, QStringLiteral("</pag>"),
                   QStringLiteral("</pag><infAdic><infCpl>") + QString(50000, QLatin1Char('X')) + QStringLiteral("</infCpl></infAdic>")),
         "O campo infCpl passa de 5000 caracteres"},
        {"xProd de 121 caracteres",
         QString(x).replace(QRegularExpression(QStringLiteral("<xProd>[^<]*</xProd>")),
                            QStringLiteral("<xProd>") + QString(121, QLatin1Char('P')) + QStringLiteral("</xProd>")),
         "O campo xProd passa de 120 caracteres"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The xProd case uses a plain replace, which does not complain when nothing matches; this
        // catches a case equal to the untouched fixture.
        ASSERT_NE(c.xml, x);
        const LidoArquivo l = carregarArquivo(c.xml.toUtf8());
        EXPECT_TRUE(l.erro.contains(QString::fromUtf8(c.erro))) << l.erro.left(300).toStdString();
    }
    // the file size, before reading it
    const LidoArquivo grande = carregarArquivo(x.toUtf8(), 1000);
    EXPECT_TRUE(grande.erro.contains(QStringLiteral("acima do limite de 1000 bytes (configuração NFe/TamanhoMaximoArquivo)")))
        << grande.erro.toStdString();
    EXPECT_EQ(nfearquivo::TamanhoMaximoArquivo(), 16 * 1024 * 1024);
}

// An NFe that inherits its namespace from the nfeProc around it (`<nfeProc xmlns="…"><NFe>`, as some
// issuers write it) is the same information set as one that repeats it: validated and canonicalised
// with the namespace in scope, by the reader, the verifier and the schema check alike.
TEST(ArquivoNFe, NamespaceHerdadoDoEnvelope)
{
    // the real sample of this form (tests/fiscal/nfe/fixtures/amostras, provenance in its README): its
    // NFe checked against the schema fails only for the Signature the sample set removed
    const QString fontes = qEnvironmentVariable("QVR_SOURCE_DIR");
    QFile f((fontes.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : fontes) +
            QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/42210775277525000178550030000266631762885493-procNFe.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray real = f.readAll();
    // Guards the purpose of the test: with a sample whose NFe repeated the namespace, the checks
    // below would pass without proving anything about inheritance.
    ASSERT_TRUE(real.contains("<NFe>"));
    // Cuts the NFe out of its envelope and writes on it the namespace it had inherited. Taken out
    // as plain text it would be in no namespace, and the schema would not recognise its root.
    const QByteArray nfe = ElementoNoEscopo(real, "NFe");
    ASSERT_TRUE(nfe.startsWith("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">")) << nfe.left(80).toStdString();
    const QString erros = errosEsquema(nfe, QStringLiteral("nfe_v4.00.xsd"));
    EXPECT_FALSE(erros.contains(QStringLiteral("No matching global declaration"))) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Signature"))) << erros.toStdString();

    // one of ours written that way: the signature verifies in our verifier and in xmlsec1
    QByteArray herdado = autorizadaArquivo();
    // Removing the repeated declaration leaves the digest valid, because canonicalisation writes
    // the namespace in scope on infNFe whether it is declared on NFe or on nfeProc. The check that
    // follows makes sure that the replacement took place.
    herdado.replace("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", "<NFe>");
    ASSERT_TRUE(herdado.contains("<NFe><infNFe"));
    EXPECT_EQ(errosAssinatura(herdado), QString());
    const LidoArquivo l = carregarArquivo(herdado);
    ASSERT_EQ(l.erro, QString());
    EXPECT_EQ(nfearquivo::FalhaAutenticidade(l.c), QString());
    EXPECT_TRUE(l.resumo.contains(QStringLiteral("Assinada: sim (assinatura válida)"))) << l.resumo.toStdString();
    EXPECT_EQ(errosEsquema(ElementoNoEscopo(herdado, "NFe"), QStringLiteral("nfe_v4.00.xsd")), QString());
}

// "qvr-nfe confianca": the folder holds the shipped v5 root; a root nobody pinned is refused with the
// reason, and lists show subject, issuer, validity and fingerprint.
TEST(ArquivoNFe, ConfiancaImportarEListar)
{
    QTemporaryDir d;
    const QString pasta = d.filePath(QStringLiteral("confianca"));
    // Every run gets the same folder, so what one run leaves there is seen by the next, and the
    // order of the calls matters. Output and errors are joined, since messages are looked for
    // without regard to the stream.
    const auto rodar = [&](const QStringList &args) {
        QProcess p;
        p.start(programaNfe(), QStringList{QStringLiteral("confianca")} + args + QStringList{QStringLiteral("--confianca"), pasta});
        p.waitForFinished(60000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const auto [rc, lista] = rodar({QStringLiteral("listar")});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(lista.contains(QStringLiteral("Raiz: Autoridade Certificadora Raiz Brasileira v5"))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("SHA-256: CAA53FC6091C6951887C976E378F6EF89AA6377C55D97B6475422B71ED7E9B17")));
    EXPECT_TRUE(lista.contains(QStringLiteral("Validade: 02/03/2016 a 02/03/2029"))) << lista.toStdString();
    // The imported file is in the trust folder itself. The test did not put it there, so it has to
    // come from the earlier run, and importing it finds one certificate already present and adds
    // none.
    const auto [rcV5, v5] = rodar({QStringLiteral("importar"), pasta + QStringLiteral("/ac-raiz-brasileira-v5.pem")});
    EXPECT_EQ(rcV5, 0);
    EXPECT_TRUE(v5.contains(QStringLiteral("Adicionados: 0\nJá presentes: 1\nRecusados: 0"))) << v5.toStdString();
    const auto [rcCa, ca] = rodar({QStringLiteral("importar"), pastaCertificados() + QStringLiteral("/ca.pem")});
    // A certificate refused is still an import carried out, so the exit code is 0 and the count
    // tells the result. The file below does not exist, and that gives 1.
    EXPECT_EQ(rcCa, 0);
    EXPECT_TRUE(ca.contains(QStringLiteral("Recusados: 1"))) << ca.toStdString();
    EXPECT_TRUE(ca.contains(QStringLiteral("raiz não reconhecida"))) << ca.toStdString();
    const auto [rcNada, nada] = rodar({QStringLiteral("importar"), d.filePath(QStringLiteral("nada.p7b"))});
    EXPECT_EQ(rcNada, 1) << nada.toStdString();
}
