// The distribution, the registry query and the CSC administration against the loopback authority,
// through the component and through qvr-nfe: what is saved and where, what is refused, and that no
// file, log line or message holds a security code.

#include "componente_fixture.h"
#include "linha_de_comando.h"

#include "fiscal/nfe/component/servicosdfe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

using namespace comptest;
using qvrtest::Roteiro;

namespace {

// Exercises the distribution, registry and security-code services, first through the component and
// then through the qvr-nfe program. ConsultasDFe sets the folders and fills the authority's store
// with a document and an event authorised in the same test; the security-code and command-line
// fixtures are built on it. A test typically calls a service, looks up the last request the
// authority received, and then checks the answer object and the files left behind. Some file
// checks walk the whole temporary directory, so a file written to an unexpected folder in it is
// noticed as well.
const QString kCNPJConsultasDfe = QStringLiteral("12345678000195");

QByteArray lerArquivoConsultasDfe(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The docZip text of a document packed by the gzip program.
QByteArray gzipBase64ConsultasDfe(const QByteArray &dados)
{
    // Packing is done by the external gzip program, so the component's unpacking is tested against
    // data it did not produce itself.
    QProcess p;
    p.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-9")});
    p.waitForStarted();
    p.write(dados);
    // gzip reads until its input ends. Without closing the channel it would keep waiting, and the
    // wait below would run to its 60-second limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0);
    return p.readAllStandardOutput().toBase64();
}

// Every file under a folder.
QStringList arquivosSobConsultasDfe(const QString &pasta)
{
    QStringList r;
    // Hidden files are included so that a check for an empty folder, or for a folder holding no
    // security code, does not pass over a dot file.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

// Used directly by the distribution and registry tests and as the base of the two fixtures further
// down. It switches the component to NF-e, turns saving on and keeps the event and download
// folders inside the temporary directory.
class ConsultasDFe : public Componente {
protected:
    void SetUp() override
    {
        Componente::SetUp();
        configurar(*nfe, moNFe);
        TArquivosConfNFe &a = nfe->Configuracoes().Arquivos();
        a.Salvar = true;
        a.SalvarEvento = true;
        a.PathEvento = dir.filePath(QStringLiteral("eventos"));
        a.DownloadDFe.PathDownload = dir.filePath(QStringLiteral("download"));
    }
    // The last request of a service at the authority.
    qvrtest::PedidoRecebido ultimo(const std::string &servico)
    {
        // The loop does not stop at the first match, so the latest request of the service wins.
        // With no match the result is a default-constructed request.
        qvrtest::PedidoRecebido r;
        for (const auto &p : aut->pedidos())
            if (p.servico == servico)
                r = p;
        return r;
    }
    // An authorised NF-e with a correction letter: its key; its nfeProc and procEventoNFe.
    QString autorizarComCarta(QByteArray &nfeProc, QByteArray &procEvento)
    {
        NotaFiscal &n = adicionar(*nfe, 3001);
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        const QString chave = n.NumID();
        // Copied after sending, so that it is the authorised document, and before the list is
        // cleared at the end of this helper.
        nfeProc = n.XMLOriginal();
        nfe->FecharPendente(chave);
        TInfEvento &e = nfe->CartaCorrecao().CCe.Evento.New().InfEvento;
        e.chNFe = chave;
        e.tpEvento = teCCe;
        e.nSeqEvento = 1;
        e.dhEvento = TDateTime::now();
        // The ampersand has to be escaped in XML, so this text also takes escaping through
        // signing, sending, distribution and saving.
        e.detEvento.xCorrecao = QStringLiteral("Endereco do destinatario: Rua A & B, numero 10");
        e.detEvento.SetxCondUso(QString());
        EXPECT_TRUE(nfe->EnviarCartaCorrecao(7));
        // The correction is entered through CartaCorrecao, but its answer is read from the event
        // list of EventoNFe, where EnviarCartaCorrecao leaves it.
        procEvento = nfe->EventoNFe().Evento[0].RetInfEvento.XML;
        nfe->NotasFiscais().Clear();
        return chave;
    }
    // The test company's store: the four kinds of content, then a damaged, an oversized and a
    // traversal item.
    QString publicarLoja()
    {
        // The order of publishing matters because it sets the NSU: 1 to 4 are the good items, 5
        // the damaged one, 6 the oversized one and 7 the one with a path for a key. The tests rely
        // on it, both when they index the answer and when they ask for NSU 2 and expect the full
        // document.
        QByteArray proc, evento;
        const QString chave = autorizarComCarta(proc, evento);
        qvrtest::AutoridadeDFe &d = aut->dfe();
        d.publicarDocZip("resNFe_v1.01",
                         gzipBase64ConsultasDfe(qvrtest::AutoridadeDFe::resumoNFe(chave, kCNPJConsultasDfe, QStringLiteral("EMPRESA & CIA"))));
        d.publicarDocZip("procNFe_v4.00", gzipBase64ConsultasDfe(proc));
        d.publicarDocZip("resEvento_v1.01",
                         gzipBase64ConsultasDfe(qvrtest::AutoridadeDFe::resumoEvento(chave, kCNPJConsultasDfe, "110111", 1, "Cancelamento")));
        d.publicarDocZip("procEventoNFe_v1.00", gzipBase64ConsultasDfe(evento));
        d.publicarDocZip("resNFe_v1.01", QByteArray("\x1f\x8b\x08\x00 danificado").toBase64());
        // 17 * 1024 * 1024 is 17825792 bytes of one repeated character. That packs into a very
        // small item, so its real size shows only while it is being unpacked.
        d.publicarDocZip("procNFe_v4.00", gzipBase64ConsultasDfe(QByteArray(17 * 1024 * 1024, '<')));
        QByteArray fora = qvrtest::AutoridadeDFe::resumoNFe(chave, kCNPJConsultasDfe, QStringLiteral("X"));
        // Saved names begin with the key, so replacing the key with a relative path makes a name
        // that, used as it stands, would climb out of the download folder.
        fora.replace(chave.toLatin1(), "../../../../../../tmp/qvr-dist-fora");
        d.publicarDocZip("resNFe_v1.01", gzipBase64ConsultasDfe(fora));
        // Drops the requests made while the store was being prepared, so the tests that follow see
        // only their own.
        aut->limparPedidos();
        return chave;
    }
};

// One call from NSU 0 brings all seven items of the store. It still returns true with three of
// them unusable: those are reported one by one and do not stop the good ones from being saved. Two
// more calls from the end of the store then show the difference between nothing new and asking too
// often.
TEST_F(ConsultasDFe, DistribuicaoSalvaOsBonsERelataOsDanificados)
{
    const QString chave = publicarLoja();
    TDistribuicaoDFe &s = nfe->WebServices().DistribuicaoDFe();
    ASSERT_TRUE(nfe->DistribuicaoDFePorUltNSU(35, kCNPJConsultasDfe, QStringLiteral("0")));

    const qvrtest::PedidoRecebido ped = ultimo("distribuicao");
    EXPECT_EQ(comptest::errosEsquema(ped.xml, QStringLiteral("distDFeInt_v1.01.xsd")), QString());
    EXPECT_TRUE(ped.corpo.contains("<nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                   "NFeDistribuicaoDFe\"><nfeDadosMsg><distDFeInt"));
    // The "0" passed in is padded to fifteen digits in the request.
    EXPECT_TRUE(ped.xml.contains("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"));
    EXPECT_EQ(comptest::errosEsquema(s.RetWS().toUtf8(), QStringLiteral("retDistDFeInt_v1.01.xsd")), QString());

    const TRetDistDFeInt &r = s.retDistDFeInt();
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000007"));
    EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000007"));
    ASSERT_EQ(r.docZip().Count(), 7);
    const QStringList nomes = {chave + QStringLiteral("-resNFe.xml"), chave + QStringLiteral("-nfe.xml"),
                               QStringLiteral("110111") + chave + QStringLiteral("01-resEventoNFe.xml"),
                               QStringLiteral("110110") + chave + QStringLiteral("01-procEventoNFe.xml")};
    // The list holds bare file names, without folders, in the order of the answer. The three
    // rejected items do not appear in it.
    EXPECT_EQ(s.ListaArqs(), nomes);
    const char *esquemas[] = {"resNFe_v1.01.xsd", "procNFe_v4.00.xsd", "resEvento_v1.01.xsd", "procEventoNFe_v1.00.xsd"};
    const QString down = dir.filePath(QStringLiteral("download"));
    for (int i = 0; i < 4; ++i) {
        const TdocZipCollectionItem &it = r.docZip()[i];
        EXPECT_EQ(it.Erro, QString()) << i;
        EXPECT_TRUE(it.NomeArq.startsWith(down + QLatin1Char('/'))) << qPrintable(it.NomeArq);
        // Only the start of the path and the file name are fixed; the folders in between are left
        // open.
        EXPECT_TRUE(it.NomeArq.endsWith(QLatin1Char('/') + nomes[i])) << qPrintable(it.NomeArq);
        const QByteArray salvo = lerArquivoConsultasDfe(it.NomeArq);
        EXPECT_EQ(comptest::errosEsquema(salvo, QString::fromLatin1(esquemas[i])), QString()) << i;
    }
    EXPECT_EQ(r.docZip()[1].resDFe.chDFe, chave);
    EXPECT_EQ(r.docZip()[3].procEvento.tpEvento, teCCe);
    EXPECT_EQ(r.docZip()[3].procEvento.RetinfEvento.cStat, QStringLiteral("135"));
    // the saved event is the bytes signed: it still verifies
    EXPECT_EQ(comptest::errosAssinatura(lerArquivoConsultasDfe(r.docZip()[3].NomeArq), QStringLiteral("infEvento")), QString());

    // the damaged, the oversized and the traversal items: kept with their NSU and error, reported,
    // and nothing of them written anywhere
    for (int i = 4; i < 7; ++i) {
        const TdocZipCollectionItem &it = r.docZip()[i];
        EXPECT_FALSE(it.Erro.isEmpty()) << i;
        EXPECT_TRUE(it.NomeArq.isEmpty());
        EXPECT_TRUE(s.Msg().contains(QStringLiteral("NSU ") + it.NSU)) << qPrintable(s.Msg());
    }
    EXPECT_TRUE(s.Msg().startsWith(QStringLiteral("Documento(s) localizado(s)")));
    // Counting the files, not just looking for the expected ones, shows that no rejected item was
    // saved under some other name.
    EXPECT_EQ(arquivosSobConsultasDfe(down).size(), 4) << qPrintable(arquivosSobConsultasDfe(down).join(QLatin1Char('\n')));
    // The file that the path in the altered summary aims at, with the ending that summaries get.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/qvr-dist-fora-resNFe.xml")));
    for (const QString &f : arquivosSobConsultasDfe(dir.path()))
        EXPECT_FALSE(f.contains(QStringLiteral("qvr-dist-fora"))) << qPrintable(f);

    // on from ultNSU: nothing new (137), and the same again within the hour is refused (656)
    ASSERT_TRUE(nfe->DistribuicaoDFePorUltNSU(35, kCNPJConsultasDfe, r.ultNSU));
    EXPECT_EQ(s.retDistDFeInt().cStat, 137);
    EXPECT_EQ(s.retDistDFeInt().docZip().Count(), 0);
    // The list describes the latest call only, so the four names from the first one must be gone.
    EXPECT_TRUE(s.ListaArqs().isEmpty());
    EXPECT_EQ(comptest::errosEsquema(s.RetWS().toUtf8(), QStringLiteral("retDistDFeInt_v1.01.xsd")), QString());
    const QString erro = falha([&] { nfe->DistribuicaoDFePorUltNSU(35, kCNPJConsultasDfe, QStringLiteral("000000000000007")); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Consumo Indevido"))) << qPrintable(erro);
    // The refusal is raised as an exception, yet the answer can still be read from the service
    // afterwards.
    EXPECT_EQ(s.retDistDFeInt().cStat, 656);
}

// Queries the same store by NSU and by key, then with a CNPJ that is not the certificate's.
TEST_F(ConsultasDFe, DistribuicaoPorNSUPorChaveERecusas)
{
    const QString chave = publicarLoja();
    TDistribuicaoDFe &s = nfe->WebServices().DistribuicaoDFe();
    // The second item published is the full document, hence the schema expected below. The number
    // goes out padded, as 000000000000002.
    ASSERT_TRUE(nfe->DistribuicaoDFePorNSU(35, kCNPJConsultasDfe, QStringLiteral("2")));
    EXPECT_TRUE(ultimo("distribuicao").xml.contains("<consNSU><NSU>000000000000002</NSU></consNSU>"));
    ASSERT_EQ(s.retDistDFeInt().docZip().Count(), 1);
    EXPECT_EQ(s.retDistDFeInt().docZip()[0].schema, schprocNFe);

    ASSERT_TRUE(nfe->DistribuicaoDFePorChaveNFe(35, kCNPJConsultasDfe, chave));
    const qvrtest::PedidoRecebido ped = ultimo("distribuicao");
    EXPECT_TRUE(ped.xml.contains("<consChNFe><chNFe>" + chave.toLatin1() + "</chNFe></consChNFe>"));
    EXPECT_EQ(comptest::errosEsquema(ped.xml, QStringLiteral("distDFeInt_v1.01.xsd")), QString());
    // The key occurs in the first four items of the store, but a query by key brings back a single
    // document.
    ASSERT_EQ(s.retDistDFeInt().docZip().Count(), 1);
    EXPECT_EQ(s.retDistDFeInt().docZip()[0].resDFe.chDFe, chave);

    // another company's CNPJ is refused with the authority's reason
    const QString erro = falha([&] { nfe->DistribuicaoDFePorUltNSU(35, QStringLiteral("11222333000181"), QStringLiteral("0")); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Certificado Digital"))) << qPrintable(erro);
}

// Turning SalvarEvento off touches only the two event items. Their names are still worked out and
// listed, but nothing is written for them: four names in the list, two files on disk, and a
// NomeArq that is filled in although no file exists there. A caller must not take a filled NomeArq
// as proof of a saved file.
TEST_F(ConsultasDFe, SalvarEventoDesligadoListaSemGravar)
{
    const QString chave = publicarLoja();
    nfe->Configuracoes().Arquivos().SalvarEvento = false;
    ASSERT_TRUE(nfe->DistribuicaoDFePorUltNSU(35, kCNPJConsultasDfe, QStringLiteral("0")));
    TDistribuicaoDFe &s = nfe->WebServices().DistribuicaoDFe();
    EXPECT_EQ(s.ListaArqs().size(), 4);
    const TRetDistDFeInt &r = s.retDistDFeInt();
    EXPECT_TRUE(QFile::exists(r.docZip()[0].NomeArq));
    EXPECT_TRUE(QFile::exists(r.docZip()[1].NomeArq));
    EXPECT_FALSE(r.docZip()[2].NomeArq.isEmpty());
    EXPECT_FALSE(QFile::exists(r.docZip()[2].NomeArq));
    EXPECT_FALSE(QFile::exists(r.docZip()[3].NomeArq));
    EXPECT_EQ(arquivosSobConsultasDfe(dir.filePath(QStringLiteral("download"))).size(), 2);
}

// --- registry -----------------------------------------------------------------------------------------

TEST_F(ConsultasDFe, CadastroPorEstado)
{
    // One query object serves the whole test, so each query also shows that the values of the one
    // before do not linger.
    TNFeConsultaCadastro &c = nfe->WebServices().ConsultaCadastro();

    // the company's two registrations; the IE set first gives way to the CNPJ
    c.UF = QStringLiteral("SP");
    c.SetIE(QStringLiteral("111222333444"));
    c.SetCNPJ(kCNPJConsultasDfe);
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 112);
    ASSERT_EQ(c.RetConsCad().InfCad().Count(), 2);
    EXPECT_EQ(c.RetConsCad().InfCad()[1].xFant, QStringLiteral("EMPRESA TESTE FILIAL"));
    EXPECT_EQ(c.RetConsCad().InfCad()[0].cMun, 3550308);
    qvrtest::PedidoRecebido ped = ultimo("cadastro");
    // The IE set earlier must be missing from the request itself, not merely ignored in the
    // answer.
    EXPECT_FALSE(ped.xml.contains("<IE>"));
    EXPECT_EQ(comptest::errosEsquema(ped.xml, QStringLiteral("consCad_v2.00.xsd")), QString());
    EXPECT_TRUE(ped.corpo.contains("<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"));
    EXPECT_EQ(comptest::errosEsquema(c.RetWS().toUtf8(), QStringLiteral("retConsCad_v2.00.xsd")), QString());

    // MT: the body is consultaCadastro holding nfeDadosMsg; a 13-digit CNPJ gets its leading zero
    c.UF = QStringLiteral("MT");
    c.SetCNPJ(QStringLiteral("1027058000191"));
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 111);
    ASSERT_EQ(c.RetConsCad().InfCad().Count(), 1);
    EXPECT_EQ(c.RetConsCad().InfCad()[0].CNPJ, QStringLiteral("01027058000191"));
    // 51 is the numeric code of MT, so the value follows the state of this query and not the SP of
    // the one before.
    EXPECT_EQ(c.cUF, 51);
    ped = ultimo("cadastro");
    EXPECT_TRUE(ped.xml.contains("<UF>MT</UF><CNPJ>01027058000191</CNPJ>"));
    EXPECT_TRUE(ped.corpo.contains("<soap12:Body><consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"));
    EXPECT_TRUE(ped.corpo.contains("<nfeDadosMsg><ConsCad"));
    EXPECT_EQ(comptest::errosEsquema(c.RetWS().toUtf8(), QStringLiteral("retConsCad_v2.00.xsd")), QString());

    // not registered, and a CNPJ with a wrong check digit: false with the reason, one empty record
    struct Caso {
        const char *cnpj;
        int cStat;
    } casos[] = {{"11222333000181", 259}, {"12345678000199", 258}};
    // The second number is the test company's own CNPJ with its last digit changed from 5 to 9, so
    // the check digit is the only thing wrong with it. The two statuses keep an unregistered
    // company apart from a mistyped number.
    for (const Caso &k : casos) {
        c.UF = QStringLiteral("SP");
        c.SetCNPJ(QString::fromLatin1(k.cnpj));
        EXPECT_FALSE(c.Executar());
        EXPECT_EQ(c.cStat, k.cStat);
        EXPECT_TRUE(c.Msg().startsWith(QStringLiteral("Rejeicao"))) << qPrintable(c.Msg());
        // A refusal also gives a count of 1, so the count alone does not tell whether a company
        // was found; the false result and the empty name do.
        ASSERT_EQ(c.RetConsCad().InfCad().Count(), 1);
        EXPECT_EQ(c.RetConsCad().InfCad()[0].xNome, QString());
        EXPECT_EQ(comptest::errosEsquema(c.RetWS().toUtf8(), QStringLiteral("retConsCad_v2.00.xsd")), QString());
    }
}

// --- CSC ------------------------------------------------------------------------------------------------

class CSC : public ConsultasDFe {
protected:
    // The base SetUp chose NF-e, so the component is configured a second time, for NFC-e, and then
    // moved to the state of AM.
    void SetUp() override
    {
        ConsultasDFe::SetUp();
        configurar(*nfe, moNFCe);
        nfe->Configuracoes().WebServices().SetUF(QStringLiteral("AM"));
        // every file the component can save is on: the service must still write none
        nfe->Configuracoes().Geral().Salvar = true;
        nfe->Configuracoes().WebServices().Salvar = true;
        // The handler keeps a copy of each line for semCodigos and reports the line as not
        // handled.
        nfe->OnGerarLog = [this](const QString &linha, bool &tratado) {
            log << linha;
            tratado = false;
        };
    }
    // No file under the test folder, no log line and no text given holds a code.
    void semCodigos(const QStringList &textos)
    {
        // The revoked code has to be listed by hand because the authority no longer returns it
        // among the active ones. Codes created during the test are added by the loop below, so
        // semCodigos should be called after the last of them exists.
        QStringList codigos = {kCSC, QStringLiteral("QVRTESTECSC00007"), QStringLiteral("QVRNOVOCSC")};
        for (const auto &[id, cod] : aut->dfe().cscsAtivos())
            codigos << cod;
        // This reads everything under the test folder, so a test that itself writes a code into a
        // file there cannot use this check.
        for (const QString &f : arquivosSobConsultasDfe(dir.path())) {
            const QByteArray conteudo = lerArquivoConsultasDfe(f);
            for (const QString &cod : codigos)
                EXPECT_FALSE(conteudo.contains(cod.toLatin1())) << f.toStdString();
        }
        for (const QString &t : log + textos)
            for (const QString &cod : codigos)
                EXPECT_FALSE(t.contains(cod)) << t.toStdString();
    }
    QStringList log;
};

// The steps depend on each other through the authority's state. Two codes are active at the start;
// code 7 is revoked, which makes the second attempt fail with 154. The first request for a new
// code is then answered 151 and the next one 153. Both of those return true, whereas 154 raises an
// exception.
TEST_F(CSC, ListarRevogarENovo)
{
    TAdministrarCSCNFCe &s = nfe->WebServices().AdministrarCSCNFCe();
    ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("12345678"), ioConsultaCSC));
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 150);
    ASSERT_EQ(s.retAdmCSCNFCe().dadosCsc().Count(), 2);
    EXPECT_EQ(s.retAdmCSCNFCe().dadosCsc()[1].idCsc, 7);
    EXPECT_EQ(s.retAdmCSCNFCe().dadosCsc()[1].codigoCsc, QStringLiteral("QVRTESTECSC00007"));
    EXPECT_FALSE(ultimo("csc").xml.contains("dadosCsc"));
    EXPECT_TRUE(s.RetWS().isEmpty()); // nothing of the answer kept outside the answer object

    ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("12345678"), ioRevogaCSC, 7, QStringLiteral("QVRTESTECSC00007")));
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 152);
    // The id is sent in six digits, so 7 becomes 000007, while the answer object holds it as a
    // plain number.
    EXPECT_TRUE(ultimo("csc").xml.contains("<dadosCsc><idCsc>000007</idCsc>"));
    EXPECT_EQ(aut->dfe().cscsAtivos().count(7), 0u);

    // revoking it again: 154 is a failure, raised with the authority's reason only
    const QString erro =
        falha([&] { nfe->AdministrarCSC(QStringLiteral("12345678"), ioRevogaCSC, 7, QStringLiteral("QVRTESTECSC00007")); });
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 154);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Rejeicao: CSC informado"))) << qPrintable(erro);

    ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("12345678"), ioNovoCSC));
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 151);
    ASSERT_TRUE(nfe->AdministrarCSC(QStringLiteral("12345678"), ioNovoCSC));
    EXPECT_EQ(s.retAdmCSCNFCe().cStat, 153);

    // an answer outside its result element: the failure carries none of the body
    aut->roteiro({Roteiro::Tipo::Malformado, "csc"});
    // The message has to name the service but not quote the answer, since an answer of this
    // service can contain codes. It is kept for semCodigos at the end.
    const QString erroResposta = falha([&] { nfe->AdministrarCSC(QStringLiteral("12345678"), ioConsultaCSC); });
    EXPECT_TRUE(erroResposta.contains(QStringLiteral("Administrar CSC"))) << qPrintable(erroResposta);
    // and a reset connection
    aut->roteiro({Roteiro::Tipo::ResetAntes, "csc"});
    const QString erroRede = falha([&] { nfe->AdministrarCSC(QStringLiteral("12345678"), ioConsultaCSC); });
    EXPECT_TRUE(erroRede.contains(QStringLiteral("Administrar CSC"))) << qPrintable(erroRede);

    // With an empty log the search below would pass without having looked at a single line.
    EXPECT_FALSE(log.isEmpty());
    // The messages are checked together at the end, when the new codes are active at the authority
    // and are therefore searched for too.
    semCodigos({erro, erroResposta, erroRede, s.Msg()});
}

// --- qvr-nfe ----------------------------------------------------------------------------------------------

class LinhaDeComandoConsultas : public ConsultasDFe {
protected:
    using Saida = SaidaQvrNfe;
    Saida rodar(const QStringList &args) { return RodarQvrNfe(args); }
    // Writes the settings for one state and model. The state is part of the file name, so the SP
    // and AM settings can exist side by side in one test. The certificate's password goes into a
    // file of its own and the settings carry only the path to it.
    QString configuracao(const QString &uf, int modelo)
    {
        const QString senha = dir.filePath(QStringLiteral("senha.txt"));
        QFile fs(senha);
        fs.open(QIODevice::WriteOnly);
        fs.write(QByteArray::fromStdString(certs().clientPfxPassword));
        fs.close();
        const QString ini = dir.filePath(QStringLiteral("qvr-nfe-%1.ini").arg(uf));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[NFe]\npfx=%1\nsenha_arquivo=%2\nuf=%3\nambiente=2\nmodelo=%4\ntabela=%5\nca=%6\n"
                               "schemas=%7\ntimeout=5000\n")
                    .arg(QString::fromStdString(certs().clientPfx), senha, uf)
                    .arg(modelo)
                    .arg(tabela, QString::fromStdString(certs().caCert), comptest::pastaSchemas())
                    .toUtf8());
        // The settings file is still open here. Its destructor closes it as the function returns,
        // which writes out the buffered text before the caller starts the program.
        return ini;
    }
};

// Each call of rodar is a new process, so only the authority's state and the files on disk carry
// over from one run to the next. That is why the order of the runs matters, above all for the code
// that is revoked twice.
TEST_F(LinhaDeComandoConsultas, DistribuicaoCadastroECsc)
{
    QByteArray proc, evento;
    const QString chave = autorizarComCarta(proc, evento);
    // Two documents go into the store, so the first run ends at NSU 2 and the run that starts from
    // 2 finds nothing new.
    aut->dfe().publicar("procNFe_v4.00", proc);
    aut->dfe().publicar("procEventoNFe_v1.00", evento);

    const QString ini = configuracao(QStringLiteral("SP"), 55);
    const QString pasta = dir.filePath(QStringLiteral("cli"));
    Saida s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("distribuicao")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("138 - "))) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("ultNSU: 000000000000002"))) << qPrintable(s.texto);
    QStringList salvos = arquivosSobConsultasDfe(pasta);
    EXPECT_EQ(salvos.filter(chave + QStringLiteral("-nfe.xml")).size(), 1) << qPrintable(salvos.join(u'\n'));
    EXPECT_EQ(salvos.filter(QStringLiteral("110110") + chave + QStringLiteral("01-procEventoNFe.xml")).size(), 1);
    // A distribution also leaves this file in the folder given with -p, in contrast to the csc
    // runs below, which must leave nothing there.
    EXPECT_FALSE(salvos.filter(QStringLiteral("-con-dist-dfe.xml")).isEmpty());

    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("distribuicao"),
               QStringLiteral("--ult-nsu"), QStringLiteral("2")});
    // Finding nothing new counts as success for the exit code.
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("137 - "))) << qPrintable(s.texto);

    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("cadastro"), QStringLiteral("SP"),
               QStringLiteral("--cnpj"), kCNPJConsultasDfe});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("112 - "))) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("IE 111222333555"))) << qPrintable(s.texto);
    s = rodar({QStringLiteral("-c"), ini, QStringLiteral("-p"), pasta, QStringLiteral("cadastro"), QStringLiteral("SP")});
    // A registry query with a state but no identifier ends with 2, which differs from the 1 given
    // further down when the authority refuses a request.
    EXPECT_EQ(s.rc, 2);

    // csc: the codes on the standard output, nothing in the folder
    const QString iniAM = configuracao(QStringLiteral("AM"), 65);
    const QString pastaCsc = dir.filePath(QStringLiteral("cli-csc"));
    s = rodar({QStringLiteral("-c"), iniAM, QStringLiteral("-p"), pastaCsc, QStringLiteral("csc"), QStringLiteral("listar")});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("150 - "))) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("000007 QVRTESTECSC00007"))) << qPrintable(s.texto);
    const QString arqCodigo = dir.filePath(QStringLiteral("codigo.txt"));
    QFile fc(arqCodigo);
    ASSERT_TRUE(fc.open(QIODevice::WriteOnly));
    // The code reaches the program through a file and not as an argument. The line break at its
    // end must not keep the revocation below from being accepted.
    fc.write("QVRTESTECSC00007\n");
    fc.close();
    s = rodar({QStringLiteral("-c"), iniAM, QStringLiteral("-p"), pastaCsc, QStringLiteral("csc"), QStringLiteral("revogar"),
               QStringLiteral("7"), QStringLiteral("--codigo-arquivo"), arqCodigo});
    EXPECT_EQ(s.rc, 0) << qPrintable(s.texto);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("152 - "))) << qPrintable(s.texto);
    s = rodar({QStringLiteral("-c"), iniAM, QStringLiteral("-p"), pastaCsc, QStringLiteral("csc"), QStringLiteral("revogar"),
               QStringLiteral("7"), QStringLiteral("--codigo-arquivo"), arqCodigo});
    // The same command again, now for a code that is already revoked. The listing prints codes
    // because that is its purpose; a failure message must not repeat one.
    EXPECT_EQ(s.rc, 1) << qPrintable(s.texto);
    EXPECT_FALSE(s.texto.contains(QStringLiteral("QVRTESTECSC00007"))) << qPrintable(s.texto);
    // Covers the three csc runs together, as they share this folder. A folder that was never
    // created also gives an empty list, so the program may create it or not.
    EXPECT_TRUE(arquivosSobConsultasDfe(pastaCsc).isEmpty()) << qPrintable(arquivosSobConsultasDfe(pastaCsc).join(u'\n'));
}

} // namespace
