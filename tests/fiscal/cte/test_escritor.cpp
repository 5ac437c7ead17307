// The CT-e writer: every fixture against the official schemas, unsigned and signed, its modal block
// against its own schema, the signature checked by xmlsec1; then what the schema cannot see: key and
// write-back, the CSRT hash, escaping, names in homologation, registrations, parties abroad and the
// time zones.

#include "cte_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace ctetest;
using namespace cte;

namespace {

// Runs the CT-e writer over fixture models and compares its output with outside references: the
// schemas, xmlsec1 and openssl. Most tests follow one path, in which a fixture fills a model, the
// test changes a few fields, and the writer returns the XML, its alerts and an ok flag. Writing
// also changes the model, for instance by storing the key and the drawn code, so the order of
// writing and reading fields matters. The tests of time zones and municipalities also touch state
// outside the model: a process-wide setting and a table on disk.
TEST(EscritorCTe, FixturesValidamEAssinadasVerificam)
{
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        // unsigned: with the signature element the schema requires, its values empty
        const Escrito comElemento = escreverFixture(f.nome, taSempre);
        EXPECT_TRUE(comElemento.ok) << comElemento.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(errosEsquema(comElemento.xml.toUtf8(), f.esquema), QString());
        // Written again with the default signature option, since this is the text that gets signed
        // below, and the modal block is cut out of it.
        const Escrito e = escreverFixture(f.nome);
        if (!f.esquemaModal.isEmpty())
            EXPECT_EQ(errosEsquema(blocoModal(e.xml), f.esquemaModal), QString());
        else
            EXPECT_TRUE(blocoModal(e.xml).isEmpty());
        // This fixture is written inside cteProc with its protocol, so it takes no part in the
        // signing of bare documents. Its unsigned form and modal block have already been checked
        // above.
        if (f.nome == QLatin1String("cte-autorizado"))
            continue;
        const QByteArray assinado = assinar(e.xml);
        EXPECT_EQ(errosEsquema(assinado, f.esquema), QString());
        EXPECT_EQ(errosAssinatura(assinado), QString());
    }
}

TEST(EscritorCTe, CaminhoDosAlertasNaoCrescePelasExecucoes)
{
    // every group opened is closed in the alerts' path, attributes or not, so a writer used again
    // names the same place and costs the same
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        TCTe c;
        ctefix::montar(c, f.nome);
        // The writer is given a pointer to the model, so the model is declared first and outlives
        // it.
        TCTeW w(&c);
        ctefix::configurar(w);
        w.Opcoes().GerarTagAssinatura = taSempre;
        // Two runs on one writer, because a group left open in the first would still be in the
        // path during the second. After both, the path must be empty again.
        w.GerarXml();
        w.GerarXml();
        EXPECT_EQ(w.Gerador().TagNivel(), QString());
    }
}

TEST(EscritorCTe, ChaveIdEGravacaoDeVolta)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    // A zero code asks the writer to draw one, and the check digit set next is a leftover value
    // that the writer must replace with the one computed for the key.
    c.ide.cCT = 0;
    c.ide.cDV = 7;
    const Escrito primeiro = escrever(c);
    ASSERT_TRUE(primeiro.ok) << primeiro.alertas.join(u'\n').toStdString();
    const QString chave = c.infCTe.Id.mid(3);
    EXPECT_TRUE(c.infCTe.Id.startsWith(QLatin1String("CTe")));
    EXPECT_EQ(chave.size(), 44);
    EXPECT_TRUE(ValidarChave(chave));
    EXPECT_NE(c.ide.cCT, 0); // drawn once, kept in the model
    EXPECT_EQ(c.ide.cDV, chave.right(1).toInt());
    // Positions count from 0: 2 digits of state, 4 of year and month and 14 of CNPJ come first, so
    // the model is at 20. Series (3), number (9) and emission type (1) follow the model's 2
    // digits, which puts the 8-digit code at 35. A code of 1234 appears there as 00001234.
    EXPECT_EQ(chave.mid(20, 2), QStringLiteral("57"));
    EXPECT_EQ(chave.mid(35, 8), QString::number(c.ide.cCT).rightJustified(8, QLatin1Char('0')));
    // a second run gives the same bytes
    EXPECT_EQ(escrever(c).xml, primeiro.xml);
    EXPECT_TRUE(primeiro.xml.contains(QStringLiteral("<infCte versao=\"4.00\" Id=\"") + c.infCTe.Id + QLatin1Char('"')));
    // The CTe root carries no version attribute, while the CTeOS and GTVe roots below do.
    // Comparing the start of the text fixes the attribute order too.
    EXPECT_TRUE(primeiro.xml.startsWith(QLatin1String("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte")));

    struct Caso {
        const char *fixture, *raiz;
    } raizes[] = {{"cteos-valores", "<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte"},
                  {"gtve-contingencia", "<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte"}};
    for (const Caso &r : raizes)
        EXPECT_TRUE(escreverFixture(QLatin1String(r.fixture)).xml.startsWith(QLatin1String(r.raiz))) << r.fixture;
}

TEST(EscritorCTe, HashDoCSRTComoOpenssl)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    const Escrito e = escrever(c);
    // Taken after writing, when the model holds the key that went into the document and therefore
    // into the hash.
    const QString chave = c.infCTe.Id.mid(3);
    // The hash input is the secret directly followed by the 44-digit key, with no separator or
    // line end. The -binary option matters: the document holds the Base64 of the 20 raw bytes,
    // whereas the Base64 of the 40-character hexadecimal text would be a different value.
    const Saida dgst = executar(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"),
                                                            QStringLiteral("-binary")},
                                (ctefix::kCSRT + chave).toLatin1());
    ASSERT_EQ(dgst.rc, 0);
    EXPECT_EQ(elemento(e.xml, QStringLiteral("hashCSRT")), QString::fromLatin1(dgst.texto.toBase64()));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("idCSRT")), QStringLiteral("001"));
    // the secret itself is in no output and no alert
    EXPECT_FALSE(e.xml.contains(ctefix::kCSRT));
    c.infRespTec.xContato.clear();
    const Escrito comAlerta = escrever(c);
    EXPECT_FALSE(comAlerta.alertas.join(u'\n').contains(ctefix::kCSRT));
}

TEST(EscritorCTe, TextosEscapadosNoDocumentoAssinado)
{
    const Escrito e = escreverFixture(QStringLiteral("cte-rodoviario"));
    // The attribute and the element text are checked together, as quotes, angle brackets and
    // ampersands must each be escaped exactly once; a second pass would turn &amp; into &amp;amp;.
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<ObsCont xCampo=\"Pedido &quot;A&quot;&lt;1&gt;\"><xTexto>PED-778 &amp; 779</xTexto>")))
        << e.xml.toStdString();
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<xObs>Carga com seguro &amp; escolta &lt;leve&gt;</xObs>")));
    // the authorised protocol's values are escaped as well
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-autorizado"));
    c.procCTe.xMotivo = QStringLiteral("Autorizado <\"uso\"> & mais");
    const Escrito p = escrever(c);
    EXPECT_TRUE(p.xml.contains(QStringLiteral("<xMotivo>Autorizado &lt;&quot;uso&quot;&gt; &amp; mais</xMotivo>")));
    // Written with the signature element, which the schema demands, so that any error found here
    // comes from the content.
    EXPECT_EQ(errosEsquema(escrever(c, taSempre).xml.toUtf8(), QStringLiteral("procCTe_v4.00.xsd")), QString());
}

TEST(EscritorCTe, NomesEmHomologacaoEInscricoes)
{
    // The replacement name depends on the state: code 35 gets "CTE" and code 51 gets "CT-E" with a
    // hyphen. In production the sender's own name must come through unchanged.
    struct Caso {
        int cUF;
        TpcnTipoAmbiente amb;
        QString nome;
    } casos[] = {
        {35, taHomologacao, QStringLiteral("CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")},
        {51, taHomologacao, QStringLiteral("CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")},
        {35, taProducao, QStringLiteral("INDUSTRIA REMETENTE SA")},
    };
    for (const Caso &k : casos) {
        TCTe c;
        ctefix::montar(c, QStringLiteral("cte-rodoviario"));
        c.ide.cUF = k.cUF;
        c.ide.tpAmb = k.amb;
        const Escrito e = escrever(c);
        // The fragment starts at the sender's own group and numbers, so the name of another party
        // cannot satisfy the check.
        EXPECT_TRUE(e.xml.contains(QStringLiteral("<rem><CNPJ>98765432000198</CNPJ><IE>111222333444</IE><xNome>") +
                                   k.nome + QStringLiteral("</xNome>")))
            << k.cUF;
        // the issuer keeps its name
        EXPECT_TRUE(e.xml.contains(QStringLiteral("<xNome>TRANSPORTES TESTE LTDA</xNome>")));
    }
    // "ISENTO" forms: a party keeps the word, trimmed; an issuer without registration leaves it out
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    c.dest.IE = QStringLiteral(" ISENTO ");
    c.receb.xNome = QStringLiteral("RECEBEDOR SEM IE");
    c.receb.CNPJCPF = QStringLiteral("1234567890");
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    c.dest.IE = QStringLiteral(" ISENTO ");
    const Escrito e = escrever(c);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<IE>ISENTO</IE>")));
    TCTe cpf;
    ctefix::montar(cpf, QStringLiteral("cte-emitente-cpf"));
    const Escrito ecpf = escrever(cpf);
    EXPECT_TRUE(ecpf.ok) << ecpf.alertas.join(u'\n').toStdString();
    // The match runs from the CPF straight into the name, so a registration element between them,
    // even an empty one, would fail it.
    EXPECT_TRUE(ecpf.xml.contains(QStringLiteral("<emit><CPF>12345678909</CPF><xNome>")));
}

TEST(EscritorCTe, ParticipanteNoExterior)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-exterior"));
    const Escrito e = escrever(c);
    // A recipient abroad has no CNPJ, and the element is written with 14 zeros instead of being
    // left out. Its address takes the fixed municipality 9999999, EXTERIOR, and the state EX, with
    // the real country code after them.
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<dest><CNPJ>00000000000000</CNPJ>")));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><cPais>639</cPais>")));
    // a party whose country is not set is Brazilian, and the model keeps it
    EXPECT_EQ(c.rem.enderReme.cPais, 1058);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<UF>SP</UF><cPais>1058</cPais></enderReme>")));
}

TEST(EscritorCTe, AutorizadosSemRepetirParticipantes)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    const Escrito e = escrever(c);
    // The list in the model is counted after writing, and the groups in the text are counted
    // separately, because the search for the expected group would also pass if a second one
    // followed it.
    EXPECT_EQ(c.autXML.Count(), 1);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<autXML><CPF>12345678909</CPF></autXML>")));
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<autXML>")), 1);
}

TEST(EscritorCTe, FusosGuardamOMomento)
{
    // The three times are the same instant, 13:00 UTC, seen from different offsets. Each has to
    // keep its own clock and offset; converting to one zone would keep the instant but change the
    // text. Z is the one form that is respelled, as +00:00.
    struct Caso {
        QString lido, escrito;
    } casos[] = {
        {QStringLiteral("2024-12-02T10:00:00-03:00"), QStringLiteral("2024-12-02T10:00:00-03:00")},
        {QStringLiteral("2024-12-02T09:00:00-04:00"), QStringLiteral("2024-12-02T09:00:00-04:00")},
        {QStringLiteral("2024-12-02T13:00:00Z"), QStringLiteral("2024-12-02T13:00:00+00:00")},
    };
    for (const Caso &k : casos) {
        TCTe c;
        ctefix::montar(c, QStringLiteral("cte-rodoviario"));
        // as the reader keeps it: the wall clock with the offset it was read with
        int fuso = 0;
        ASSERT_TRUE(LerFusoDataHora(k.lido, fuso));
        // The first 19 characters are the date and time without the offset, such as
        // 2024-12-02T09:00:00. The offset is read separately and attached afterwards, so the clock
        // is not shifted: 09:00 with -04:00 is written as 09:00-04:00.
        const QDateTime q = QDateTime::fromString(k.lido.left(19), Qt::ISODate);
        c.ide.dhEmi = TDateTime::fromQDateTime(q).withOffset(fuso);
        const Escrito e = escrever(c);
        EXPECT_EQ(elemento(e.xml, QStringLiteral("dhEmi")), k.escrito);
    }
}

TEST(EscritorCTe, MesmosBytesEnquantoOutraThreadMudaOFusoDoProcesso)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    // The reference text is written before the second thread starts, while nothing changes the
    // setting.
    const QString antes = escrever(c).xml;
    std::atomic<bool> parar{false};
    // The thread keeps switching the process-wide zone between -05:00 and +02:00, so a writer that
    // consulted it for a time that already has an offset would give varying text.
    std::thread outra([&] {
        for (int i = 0; !parar; ++i) {
            TimeZoneConf().SetModoDeteccao(tzManual);
            TimeZoneConf().SetTimeZoneStr(i % 2 ? QStringLiteral("-05:00") : QStringLiteral("+02:00"));
        }
    });
    // The checks in this loop must stay non-fatal: a fatal one would return from the test with the
    // thread still joinable, and its destructor would end the whole process.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(escrever(c).xml, antes);
    // The flag has to be set before joining, since the thread's loop has no other end.
    parar = true;
    outra.join();
    // The setting outlives this test, so detection by the system is put back for the tests that
    // follow. It is done after the join, as the thread could otherwise switch it to manual again.
    TimeZoneConf().SetModoDeteccao(tzSistema);
}

TEST(EscritorCTe, GruposQueOLeiauteNaoAceita)
{
    // a GTV-e gets no regime code; a CT-e OS no flow; one kind of document carried
    const Escrito g = escreverFixture(QStringLiteral("gtve-contingencia"));
    EXPECT_FALSE(g.xml.contains(QLatin1String("<CRT>")));
    EXPECT_TRUE(g.xml.contains(QLatin1String("<dhCont>2024-12-02T09:00:00-03:00</dhCont>")));
    TCTe os;
    ctefix::montar(os, QStringLiteral("cteos-passageiros"));
    // Filling one field is enough to make the group present in the model. The writer has to leave
    // it out and say so once, rather than drop the data silently.
    os.Compl.fluxo.xOrig = QStringLiteral("CPQ");
    const Escrito eos = escrever(os);
    EXPECT_FALSE(eos.xml.contains(QLatin1String("<fluxo>")));
    EXPECT_EQ(alertasCom(eos.alertas, QStringLiteral("fluxo")), 1);
    TCTe dois;
    ctefix::montar(dois, QStringLiteral("cte-rodoviario"));
    // The fixture already lists carried documents of another kind, so this adds a second kind. The
    // first is kept, the addition is left out with one alert, and the result still fits the
    // schema.
    dois.infCTeNorm.infDoc.infOutros.New()->descOutros = QStringLiteral("OUTRO");
    const Escrito ed = escrever(dois, taSempre);
    EXPECT_FALSE(ed.xml.contains(QLatin1String("<infOutros>")));
    EXPECT_EQ(alertasCom(ed.alertas, QStringLiteral("um só tipo de documento")), 1);
    EXPECT_EQ(errosEsquema(ed.xml.toUtf8(), QStringLiteral("cte_v4.00.xsd")), QString());
    // an older layout is written in its own form
    TCTe velho;
    ctefix::montar(velho, QStringLiteral("cte-rodoviario"));
    // Changing the version in the model is all that selects the older layout; the version
    // attribute in the text must follow it.
    velho.infCTe.versao = 3.00;
    const Escrito ev = escrever(velho);
    EXPECT_TRUE(ev.ok) << ev.alertas.join(u'\n').toStdString();
    EXPECT_TRUE(ev.xml.contains(QLatin1String("<infCte versao=\"3.00\"")));
}

} // namespace

TEST(EscritorCTe, MunicipiosAjustadosPelaTabela)
{
    QTemporaryDir pasta;
    QFile f(pasta.path() + QStringLiteral("/VIRaIBGE.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line is code, state and name, separated by semicolons. The writer is given the folder,
    // not the file, so the file name is part of what is tested.
    f.write("3550308;SP;SAO PAULO\n3509502;SP;CAMPINAS\n");
    // Closed before any writing starts, so that the buffered lines are on disk when the table is
    // read.
    f.close();
    struct Caso {
        const char *nome;
        bool ajustar;
        QString pasta;
        std::function<void(TCTe &)> mudar;
        QString grupo;
        QString esperado;
        // The expected number of alerts about municipalities that were not adjusted. 0 also
        // requires an ok result and any positive number requires a failed one; -1 leaves both
        // unchecked.
        int alertas;
    } casos[] = {
        {"código pelo nome e UF", true, pasta.path(), [](TCTe &c) { c.Emit.enderEmit.cMun = 0; },
         QStringLiteral("enderEmit"), QStringLiteral("<cMun>3509502</cMun><xMun>CAMPINAS</xMun>"), 0},
        {"nome e UF pelo código", true, pasta.path(),
         [](TCTe &c) {
             // With name and state both cleared, the code is the remaining key: 3509502 must bring
             // back CAMPINAS and SP. The case before goes the other way and finds the code from
             // the name and state.
             c.dest.enderDest.cMun = 3509502;
             c.dest.enderDest.xMun.clear();
             c.dest.enderDest.UF.clear();
         },
         QStringLiteral("enderDest"), QStringLiteral("<cMun>3509502</cMun><xMun>CAMPINAS</xMun>"), 0},
        {"sem ajuste, como dado", false, pasta.path(), [](TCTe &c) { c.Emit.enderEmit.cMun = 0; },
         QStringLiteral("enderEmit"), QStringLiteral("<cMun>0000000</cMun><xMun>CAMPINAS</xMun>"), -1},
        {"tabela ausente: alerta, sem exceção", true, pasta.path() + QStringLiteral("/nada"),
         [](TCTe &c) {
             // The folder does not exist, so the name cannot be filled in. The code given must
             // still be written, with one alert and no exception.
             c.dest.enderDest.cMun = 3509502;
             c.dest.enderDest.xMun.clear();
         },
         QStringLiteral("enderDest"), QStringLiteral("<cMun>3509502</cMun>"), 1},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TCTe c;
        ctefix::montar(c, QStringLiteral("cte-rodoviario"));
        // Applied after the fixture is built, which would otherwise overwrite the change.
        k.mudar(c);
        Escrito e;
        // The options are set through the callback, because the writer is created inside the
        // helper. A missing table has to end as an alert, so an exception here is fatal to the
        // test.
        ASSERT_NO_THROW(e = escrever(c, taNunca, [&](TCTeW &w) {
            w.Opcoes().NormatizarMunicipios = k.ajustar;
            w.Opcoes().PathArquivoMunicipios = k.pasta;
        }));
        // The search is limited to the group under test, since other addresses in the document may
        // hold the same municipality. With adjustment off, a code of 0 shows up as seven zeros
        // next to the unchanged name.
        EXPECT_TRUE(elemento(e.xml, k.grupo).contains(k.esperado)) << elemento(e.xml, k.grupo).toStdString();
        if (k.alertas >= 0) {
            EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("Município não ajustado")), k.alertas)
                << e.alertas.join(u'\n').toStdString();
            EXPECT_EQ(e.ok, k.alertas == 0) << e.alertas.join(u'\n').toStdString();
        }
    }
}
