// A stored CT-e loaded, summarised and written again (ctearquivo), and qvr-cte as a new user tries
// it: the samples into an empty folder, the outside checkers on them, the summary and a rewrite.

#include "cte_apoio.h"

#include "fiscal/transport/cte/tool/ctearquivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace cte;
using namespace ctetest;

namespace {

// Builds fixture documents, signs them in memory, stores them in temporary files, and checks what
// ctearquivo and the qvr-cte program report on them. The helpers feed one another: a signed
// document comes first, then its digest is copied into a hand-made protocol, and the two are
// joined in an envelope. Loading yields a model plus a record of the file as read, and the
// summary, the authenticity verdict and the rewrite take that record. The last test drives the
// programs from outside and compares their files with independent checkers.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened gives the same empty array as an empty file, so callers that
    // need the file must check for emptiness themselves.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a fresh model on each call and drops it, so a test that also needs the key has to write
// and sign its own model instead.
QByteArray assinadoDe(const QString &fixture)
{
    TCTe c;
    ctefix::montar(c, fixture);
    return assinar(escrever(c).xml);
}

QByteArray envelopar(const QByteArray &assinado, const QString &chave, const QString &digVal)
{
    QString doc = QString::fromUtf8(assinado);
    // An XML declaration is allowed at the very start of a document and nowhere else; left in
    // place it would make the envelope ill-formed. The anchored pattern touches nothing further
    // in.
    doc.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    // The protocol has no namespace of its own and takes the default one from cteProc. The key
    // replaces %1 and the digest %2, so a test can give a protocol that disagrees with the
    // document while the signed part stays untouched.
    const QString prot = QStringLiteral(
        "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><chCTe>%1</chCTe>"
        "<dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><nProt>135240000000123</nProt><digVal>%2</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>")
                             .arg(chave, digVal);
    // The envelope declares the same namespace as the document inside it, so the signed element
    // keeps its meaning and its digest.
    return (QStringLiteral("<cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") + doc + prot +
            QStringLiteral("</cteProc>"))
        .toUtf8();
}

QString digestValue(const QByteArray &xml)
{
    const QString x = QString::fromUtf8(xml);
    return elemento(x, QStringLiteral("DigestValue"));
}

} // namespace

TEST(ArquivoCTe, AssinadoVerificadoComoLido)
{
    const QByteArray assinado = assinadoDe(QStringLiteral("cte-rodoviario"));
    TCTe c;
    // Loading fills the model and returns the facts about the file. An empty falhaAssinatura means
    // the signature verified, and bytes must equal the stored file exactly, not a re-serialised
    // form.
    const ctearquivo::Carregado k = ctearquivo::Carregar(gravarTemporario(assinado), c);
    EXPECT_TRUE(k.assinada);
    EXPECT_EQ(k.falhaAssinatura, QString());
    EXPECT_EQ(k.cnpjAssinante, QStringLiteral("12345678000195"));
    EXPECT_EQ(k.bytes, assinado);
    const QString resumo = ctearquivo::Resumo(c, k);
    EXPECT_TRUE(resumo.contains(QStringLiteral("Assinada: sim (assinatura válida)"))) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("Modelo: 57 (CT-e)")));
    EXPECT_FALSE(resumo.contains(QStringLiteral("NÃO AUTÊNTICO")));
}

TEST(ArquivoCTe, UmValorMudadoNumAssinadoApontado)
{
    QByteArray mudado = assinadoDe(QStringLiteral("cte-rodoviario"));
    const qsizetype i = mudado.indexOf("<vTPrest>");
    // Stops the test if the tag is not found: with an index of -1 the insertion below would land
    // at offset 8, inside unrelated markup.
    ASSERT_GT(i, 0);
    // The tag is 9 characters long, so the digit goes in front of the value: 1000.00 would become
    // 11000.00. The document stays well formed and the field stays a number, so loading succeeds
    // and the signature is what fails.
    mudado.insert(i + 9, "1");
    TCTe c;
    const ctearquivo::Carregado k = ctearquivo::Carregar(gravarTemporario(mudado), c);
    EXPECT_FALSE(k.falhaAssinatura.isEmpty());
    EXPECT_FALSE(ctearquivo::FalhaAutenticidade(k).isEmpty());
    const Saida s = executar(programaCTe(), {QStringLiteral("resumo"), gravarTemporario(mudado)});
    // An invalid signature is a finding that the summary prints, not a failure of the program, so
    // the exit status stays 0.
    EXPECT_EQ(s.rc, 0);
    EXPECT_TRUE(s.texto.contains("ASSINATURA INVÁLIDA")) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains("documento NÃO AUTÊNTICO como lido"));
}

TEST(ArquivoCTe, DigValDoProtocoloContraODigestValue)
{
    TCTe c0;
    ctefix::montar(c0, QStringLiteral("cte-rodoviario"));
    const QByteArray assinado = assinar(escrever(c0).xml);
    // Read after writing, because the writer leaves the Id in the model. The Id is "CTe" followed
    // by the key, so dropping 3 characters leaves the key for the protocol.
    const QString chave = c0.infCTe.Id.mid(3);
    struct Caso {
        const char *nome;
        QString digVal;
        bool confere;
    } casos[] = {
        {"o mesmo", digestValue(assinado), true},
        {"outro", QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA="), false},
    };
    // Both cases carry the same validly signed document and differ in the protocol's digest alone.
    // A mismatch must therefore be enough to make the authenticity verdict non-empty and to put
    // the warning in the summary.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TCTe c;
        const ctearquivo::Carregado r = ctearquivo::Carregar(gravarTemporario(envelopar(assinado, chave, k.digVal)), c);
        EXPECT_TRUE(r.envelopado);
        EXPECT_TRUE(r.comProtocolo);
        EXPECT_EQ(r.digValConfere, k.confere);
        EXPECT_EQ(ctearquivo::FalhaAutenticidade(r).isEmpty(), k.confere);
        EXPECT_EQ(ctearquivo::Resumo(c, r).contains(QStringLiteral("NÃO CONFERE")), !k.confere);
    }
}

TEST(ArquivoCTe, ReescritaCanonicamenteALidaOuSemAssinatura)
{
    QTemporaryDir pasta;
    const QByteArray assinado = assinadoDe(QStringLiteral("cte-aereo"));
    {
        TCTe c;
        const ctearquivo::Carregado k = ctearquivo::Carregar(gravarTemporario(assinado), c);
        const ctearquivo::Reescrito r = ctearquivo::Reescrever(c, k, pasta.path());
        // The file is named after the key, the Id without its "CTe" prefix, whatever the temporary
        // input file was called.
        EXPECT_TRUE(r.caminho.endsWith(c.infCTe.Id.mid(3) + QStringLiteral("-cte.xml")));
        EXPECT_TRUE(r.alertas.isEmpty()) << r.alertas.join(u'\n').toStdString();
        // Canonical forms are compared, so differences that canonicalisation removes do not count.
        // The signature is then verified again on the rewritten file itself.
        EXPECT_EQ(canonico(ler(r.caminho)), canonico(assinado));
        EXPECT_EQ(errosAssinatura(ler(r.caminho)), QString());
    }
    {
        // a value changed in the model after reading: the rewrite is unsigned and lists the change
        TCTe c;
        const ctearquivo::Carregado k = ctearquivo::Carregar(gravarTemporario(assinado), c);
        c.ide.xMunEnv = QStringLiteral("OUTRA CIDADE");
        const ctearquivo::Reescrito r = ctearquivo::Reescrever(c, k, pasta.path());
        EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("não está assinado")), 1) << r.alertas.join(u'\n').toStdString();
        EXPECT_EQ(alertasCom(r.alertas, QStringLiteral("infCte/ide/xMunEnv")), 1);
        const QString escrito = QString::fromUtf8(ler(r.caminho));
        EXPECT_TRUE(elemento(escrito, QStringLiteral("SignatureValue")).isEmpty());
        // The schema requires the signature element, so an unsigned rewrite can pass only with
        // that element present and its values empty.
        EXPECT_EQ(errosEsquema(escrito.toUtf8(), QStringLiteral("cte_v4.00.xsd")), QString());
    }
}

TEST(ArquivoCTe, EntradaRuimRecusadaSemMudarOModelo)
{
    const QString bom = escreverFixture(QStringLiteral("cte-rodoviario")).xml;
    // A limite of 0 means the call leaves the limit at its default. An empty mensagem is contained
    // in any text, so those cases ask just for some non-empty message.
    struct Caso {
        const char *nome;
        QByteArray bytes;
        qint64 limite;
        const char *mensagem;
    } casos[] = {
        {"truncado", bom.left(400).toUtf8(), 0, "bem formado"},
        {"dois documentos", (bom + bom).toUtf8(), 0, ""},
        {"acima do limite", bom.toUtf8(), 1000, "acima do limite"},
        {"uma NF-e", QByteArrayLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" "
                                       "versao=\"4.00\"/></NFe>"),
         0, ""},
        {"vazio", QByteArray(), 0, ""},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TCTe c;
        // The model starts with a different fixture from the one in the bad files, so even a
        // partly applied load would change what it writes afterwards.
        ctefix::montar(c, QStringLiteral("cte-icms60"));
        const QString antes = escrever(c).xml;
        const QString arquivo = gravarTemporario(k.bytes);
        QElapsedTimer t;
        t.start();
        QString msg;
        try {
            if (k.limite > 0)
                ctearquivo::Carregar(arquivo, c, k.limite);
            else
                ctearquivo::Carregar(arquivo, c);
            // Reached only when loading did not throw; without it a wrongly accepted file would
            // show up merely as an empty message.
            ADD_FAILURE() << "lido";
        } catch (const std::exception &e) {
            msg = QString::fromUtf8(e.what());
        }
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_TRUE(msg.contains(QString::fromUtf8(k.mensagem))) << msg.toStdString();
        EXPECT_EQ(escrever(c).xml, antes);
        // The program is run with the file alone, so the case that depends on a 1000-byte limit
        // cannot be repeated through it.
        if (k.limite == 0) {
            const Saida s = executar(programaCTe(), {QStringLiteral("resumo"), arquivo});
            EXPECT_EQ(s.rc, 1) << s.texto.toStdString();
            EXPECT_TRUE(s.texto.startsWith("Erro: ")) << s.texto.toStdString();
        }
    }
    // Status 2 is for wrong arguments, here a missing file name, as opposed to 1 for a file that
    // was refused.
    EXPECT_EQ(executar(programaCTe(), {QStringLiteral("resumo")}).rc, 2);
}

TEST(ProgramaCTe, ComoUmUsuarioNovo)
{
    QTemporaryDir pasta;
    const QString p = pasta.path() + QStringLiteral("/exemplos");
    const Saida s = executar(ctetest::programaExemplosCTe(), {p});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_FALSE(s.texto.contains("Alerta:")) << s.texto.toStdString();
    const QString ca = p + QStringLiteral("/ca.pem");
    ASSERT_TRUE(QFile::exists(ca));
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        const QByteArray sem = ler(p + QLatin1Char('/') + f.nome + QStringLiteral(".xml"));
        ASSERT_FALSE(sem.isEmpty());
        // A fixture that carries its protocol is written inside cteProc and validates against the
        // envelope's schema, not the one listed for the bare document.
        const QString esquema = sem.contains("<cteProc") ? QStringLiteral("procCTe_v4.00.xsd") : f.esquema;
        EXPECT_EQ(errosEsquema(sem, esquema), QString());
        if (!f.esquemaModal.isEmpty()) {
            EXPECT_EQ(errosEsquema(ler(p + QLatin1Char('/') + f.nome + QStringLiteral("-modal.xml")), f.esquemaModal),
                      QString());
        }
        const QString arqAssinado = p + QLatin1Char('/') + f.nome + QStringLiteral("-assinado.xml");
        const QByteArray assinado = ler(arqAssinado);
        EXPECT_EQ(errosEsquema(assinado, assinado.contains("<cteProc") ? QStringLiteral("procCTe_v4.00.xsd") : f.esquema),
                  QString());
        // Without a DTD the parser does not know that Id is an identifier, so xmlsec1 has to be
        // told in order to resolve the signature's reference to infCte. The authority in ca.pem is
        // made anew by each run of the sample writer, so it must come from this same folder.
        const Saida v = executar(QStringLiteral("xmlsec1"),
                                 {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca,
                                  QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/cte:infCte"),
                                  arqAssinado});
        EXPECT_EQ(v.rc, 0) << v.texto.toStdString();
        const Saida r = executar(programaCTe(), {QStringLiteral("resumo"), arqAssinado});
        EXPECT_EQ(r.rc, 0);
        EXPECT_TRUE(r.texto.contains("assinatura válida")) << r.texto.toStdString();
        // The bare word covers several warnings at once, both the "not authentic" and the "does
        // not match" texts.
        EXPECT_FALSE(r.texto.contains("NÃO")) << r.texto.toStdString();
    }
    const QString saida = pasta.path() + QStringLiteral("/reescrito");
    const Saida r = executar(programaCTe(), {QStringLiteral("reescrever"), p + QStringLiteral("/cte-rodoviario-assinado.xml"), saida});
    EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
    const QStringList gravados = QDir(saida).entryList({QStringLiteral("*-cte.xml")});
    // Fatal on purpose, since the first entry is indexed right after it.
    ASSERT_EQ(gravados.size(), 1);
    EXPECT_EQ(canonico(ler(saida + QLatin1Char('/') + gravados[0])),
              canonico(ler(p + QStringLiteral("/cte-rodoviario-assinado.xml"))));
}
