// The MDF-e event print: titles and descriptions by event type, the manifest's blocks only with a
// manifest, the homologation mark, the key as ITF read back, and the PDF information.
#include "apoio_damdfe.h"

#include "../apoio_danfe.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/print/damdfe/damdfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace apoiodamdfe;
using mdfe::TMDFe;

namespace {

TEST(DAMDFeEvento, TextosPorTipo)
{
    // `titulo` is the first of the titles for the type, `cabecalho` the text in the event band,
    // `descricao` the printed event name and `linhas` the exact description lines. Title and
    // heading differ for the inclusion of documents, whose heading is shortened to "INCLUSÃO DE
    // DF-e".
    struct Caso {
        TpcnTpEvento tipo;
        QString titulo, cabecalho, descricao;
        QStringList linhas;
    };
    auto m = manifesto();
    RIDOzMDFeDAMDFeRL d;
    const QList<Caso> casos = {
        {teCancelamento, QStringLiteral("CANCELAMENTO"), QStringLiteral("CANCELAMENTO"), QStringLiteral("Cancelamento"),
         {QStringLiteral("Protocolo do MDFe Cancelado: 935240000012345"), QStringLiteral("Motivo do Cancelamento     : viagem desfeita")}},
        {teEncerramento, QStringLiteral("ENCERRAMENTO"), QStringLiteral("ENCERRAMENTO"), QStringLiteral("Encerramento"),
         {QStringLiteral("Protocolo do MDFe Encerrado: 935240000012345"), QStringLiteral("Data do Encerramento       : 03/12/2024"),
          QStringLiteral("Código da UF               : 33"), QStringLiteral("Código do Município        : 3304557")}},
        {teInclusaoCondutor, QStringLiteral("INCLUSÃO DE CONDUTOR"), QStringLiteral("INCLUSÃO DE CONDUTOR"), QStringLiteral("Inclusao Condutor"),
         {QStringLiteral("Dados do Motorista"), QStringLiteral("CPF : 12345678909"), QStringLiteral("Nome: NOVO MOTORISTA")}},
        {teInclusaoDFe, QStringLiteral("INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS"), QStringLiteral("INCLUSÃO DE DF-e"), QStringLiteral("Inclusao DF-e"),
         {QStringLiteral("Chaves das NF-e - Local de Carregamento: CAMPINAS")}},
        {tePagamentoOperacao, QStringLiteral("PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"), QStringLiteral("PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"),
         QStringLiteral("Pagamento Operacao MDF-e"), {QStringLiteral("Protocolo do MDFe Pago: 935240000012345")}},
    };
    for (const Caso& k : casos) {
        auto e = eventoMDFe(*m, k.tipo);
        // The helper copies the environment of the manifest, so production is set here to keep the
        // homologation mark out of the line count below.
        e->InfEvento.tpAmb = taProducao;
        mdfe::TDetEvento& det = e->InfEvento.detEvento;
        // The fields of several types are filled for each event, so the exact comparison of the
        // lines also shows that a type leaves out what belongs to another. A closing event, for
        // one, must not print the reason of a cancellation.
        det.nProt = QStringLiteral("935240000012345");
        det.xJust = QStringLiteral("viagem desfeita");
        det.dtEnc = TDateTime::encodeDateTime(2024, 12, 3, 0, 0, 0);
        det.cUF = 33;
        det.cMun = 3304557;
        det.CPF = QStringLiteral("12345678909");
        det.xNome = QStringLiteral("NOVO MOTORISTA");
        det.xMunCarrega = QStringLiteral("CAMPINAS");
        // A copy that can grow: the inclusion of documents adds one line for each of its three
        // notes to the heading with the loading place, which makes four.
        QStringList linhas = k.linhas;
        if (k.tipo == teInclusaoDFe)
            for (int i = 1; i <= 3; ++i) {
                auto* doc = det.infDoc.New();
                doc->chNFe = mdfefix::chaveNFe(i);
                doc->xMunDescarga = QStringLiteral("NITEROI");
                linhas << mdfefix::chaveNFe(i) + QStringLiteral(" - NITEROI");
            }
        EXPECT_EQ(damdfe::DescricaoEvento(*e), linhas) << int(k.tipo);
        // value(0) gives an empty text for an empty list, so a type without titles fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(damdfe::TitulosEvento(k.tipo).value(0), k.titulo);
        const report::Documento doc = report::gerar(*d.MontarRelatorioEvento(*e, m.get()));
        // The page is read by index below, so the test stops here if nothing was printed.
        ASSERT_EQ(doc.quantidadePaginas(), 1);
        const auto& pg = doc.paginas[0];
        for (const QString& banda : {QStringLiteral("rlb_01_Titulo"), QStringLiteral("rlb_02_Documento"), QStringLiteral("rlb_03_Emitente"),
                                     QStringLiteral("rlb_05_Evento"), QStringLiteral("rlb_06_Descricao"), QStringLiteral("rlb_10_Sistema")})
            EXPECT_TRUE(pg.bandas.contains(banda)) << banda.toStdString() << int(k.tipo);
        EXPECT_TRUE(pg.textosDaBanda(QStringLiteral("rlb_05_Evento")).contains(k.cabecalho)) << int(k.tipo);
        EXPECT_EQ(pg.item(QStringLiteral("rllDescricaoEvento"))->texto, k.descricao);
        EXPECT_EQ(pg.item(QStringLiteral("rllTipoEvento"))->texto, e->InfEvento.TipoEvento());
        EXPECT_EQ(pg.item(QStringLiteral("rllTipoAmbiente"))->texto, QStringLiteral("PRODUÇÃO"));
        // one printed line a description line
        const QStringList descricao = pg.textosDaBanda(QStringLiteral("rlb_06_Descricao"));
        for (const QString& l : linhas) EXPECT_TRUE(descricao.contains(l)) << l.toStdString();
        // A cancellation has 2 description lines and so 3 texts in the band; the inclusion of
        // three notes has 4 lines and so 5 texts. A wrapped or doubled line would change the
        // count.
        EXPECT_EQ(descricao.size(), linhas.size() + 1) << int(k.tipo);  // and the heading
        // item() gives a null pointer when no item of that name was printed, which is how the
        // absence of the mark is checked.
        EXPECT_EQ(pg.item(QStringLiteral("rllHomologacao")), nullptr);
    }
}

// Two conditions bring in the description band: a type with a description of its own, or the
// homologation environment. The cases below try them together and apart.
TEST(DAMDFeEvento, SemManifestoHomologacaoEOutroTipo)
{
    auto m = manifesto();
    RIDOzMDFeDAMDFeRL d;
    // With system and user both empty, the separator between them is still printed, hence the
    // expected " - " below.
    d.Sistema = QString();
    d.Usuario = QString();
    // a cancellation whose manifest is not loaded: no document or issuer block
    auto e = eventoMDFe(*m, teCancelamento);
    e->InfEvento.tpAmb = taProducao;
    // The null manifest must take away the document and issuer bands and leave the title and the
    // description in place.
    report::Documento doc = report::gerar(*d.MontarRelatorioEvento(*e, nullptr));
    EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_01_Titulo")));
    EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_06_Descricao")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_02_Documento")));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_03_Emitente")));
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllSistema"))->texto, QStringLiteral(" - "));
    // homologation: the description band with its mark
    e->InfEvento.tpAmb = taHomologacao;
    // The same event is laid out again, so the environment is the only thing that changed between
    // the two documents.
    doc = report::gerar(*d.MontarRelatorioEvento(*e, nullptr));
    EXPECT_NE(doc.paginas[0].item(QStringLiteral("rllHomologacao")), nullptr);
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllTipoAmbiente"))->texto, QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    // a type outside the five, in production: no description band, no title of its own
    auto outro = eventoMDFe(*m, teRegistroPassagem);
    outro->InfEvento.tpAmb = taProducao;
    doc = report::gerar(*d.MontarRelatorioEvento(*outro, m.get()));
    EXPECT_FALSE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_06_Descricao")));
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllTituloEvento")), nullptr);
    // in homologation it prints, with the mark alone
    outro->InfEvento.tpAmb = taHomologacao;
    doc = report::gerar(*d.MontarRelatorioEvento(*outro, m.get()));
    EXPECT_TRUE(doc.paginas[0].bandas.contains(QStringLiteral("rlb_06_Descricao")));
    // The band is there for the mark alone, so the item with the description text must not exist.
    EXPECT_EQ(doc.paginas[0].item(QStringLiteral("rllMsg")), nullptr);
}

TEST(DAMDFeEvento, ChaveEmITFEInformacoesDoPDF)
{
    const QLocale antes;
    // A locale with a comma for thousands, so that the dots expected in the numbers below cannot
    // come from the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    auto m = manifesto();
    auto e = eventoMDFe(*m, teEncerramento, 1);
    // The answer gets another number than the event, which was built with 1. The keywords show
    // 000.001.234, so they take the number of the answer.
    e->RetInfEvento.nSeqEvento = 1234;
    // The day differs from that of the event, 02/12/2024, so the date in the keywords shows that
    // the registration date is used.
    e->RetInfEvento.dhRegEvento = TDateTime::encodeDateTime(2024, 12, 3, 8, 0, 0);
    MDFeTeste comp;
    comp.manifestos = {m.get()};
    comp.eventos = {e.get()};
    RIDOzMDFeDAMDFeRL d;
    d.SetVIRaMDFe(&comp);
    d.SetPathPDF(dir.path());
    d.ImprimirEVENTOPDF();
    const QString f = d.ArquivoPDF();
    ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
    const QString codigos = apoiodanfe::barras(f);
    EXPECT_TRUE(codigos.split(u'\n').contains(danfe::digitos(m->infMDFe.Id))) << codigos.toStdString();
    // The event has a space after "Número:" in its keywords, which the keywords of the manifest do
    // not have.
    EXPECT_EQ(apoiodanfe::infoPdf(f, QStringLiteral("Keywords")),
              QStringLiteral("Número: 000.001.234; Data de emissão: 03/12/2024; CNPJ: 12345678000195"));
    // 595 x 842 points is an A4 page in portrait, 210 x 297 mm at 72 points an inch.
    EXPECT_TRUE(apoiodanfe::infoPdf(f, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
    EXPECT_TRUE(apoiodanfe::palavrasForaDaArea(f, 8, 8, 6, 5.1).isEmpty());
    const QString texto = apoiodanfe::textoPdf(f);
    EXPECT_TRUE(texto.contains(QStringLiteral("MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e")));
    EXPECT_TRUE(texto.contains(QStringLiteral("000.000.001")));
    // an answer without key: the title has nothing after its prefix
    e->RetInfEvento.chMDFe.clear();
    // The prefix keeps its trailing space when the key is empty.
    EXPECT_EQ(damdfe::TituloPDFEvento(*e), QStringLiteral("DAMDFe EVENTO - MDFe "));
    QLocale::setDefault(antes);
}

}  // namespace
