// Remittance: the field formatter, the structural check of every declared record, the generic
// headers and trailers, file names, code page and the run's independence from earlier runs.
#include "bancoteste.h"
#include "banking/banks/bancocredisis.h"
#include "platform/cp1252.h"
#include "support/disco_cheio.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

// Reports a failed open with EXPECT because gtest's ASSERT macros need a function returning void.
// Reading then yields no bytes, and the caller's own checks fail as well.
QByteArray lerArquivoRemessa(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho;
    return f.readAll();
}

QStringList linhasDeRemessa(const QByteArray &bytes)
{
    // Latin-1 turns each byte into one character, so sizes and offsets in the strings are those of
    // the file. Decoding as UTF-8 would shift the columns after an accent.
    QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Splitting leaves an empty piece after the last CR LF. Were it missing, removeLast below
    // would drop a real record, so this is checked first.
    EXPECT_EQ(l.last(), QString());  // CR LF after the last line too
    l.removeLast();
    return l;
}

TEST(Formatador, FieldNotation)
{
    // Zeros and Direita fill on the left, Brancos and ZerosDireita on the right, but a value that
    // is too long keeps its left part in the cases here: "1234" in 3 gives "123" even when aligned
    // right. The formatter only cuts; refusing an amount that does not fit is tested with
    // AFailedRunLeavesNothing.
    struct Caso { const char *valor; int tam; FormatoCampo f; const char *saida; } casos[] = {
        {"123", 5, FormatoCampo::Zeros, "00123"}, {"123", 2, FormatoCampo::Zeros, "12"},
        {"ab", 4, FormatoCampo::Brancos, "ab  "}, {"abcdef", 4, FormatoCampo::Brancos, "abcd"},
        {"7", 3, FormatoCampo::Direita, "  7"}, {"1234", 3, FormatoCampo::Direita, "123"},
        {"12", 4, FormatoCampo::ZerosDireita, "1200"}, {"", 3, FormatoCampo::Zeros, "000"}, {"", 2, FormatoCampo::Brancos, "  "},
        // a CR LF or a TAB typed into a name never starts a false record
        {"RUA A\r\nFUNDOS", 16, FormatoCampo::Brancos, "RUA A  FUNDOS   "}, {"A\tB", 3, FormatoCampo::Brancos, "A B"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatarCampo(QString::fromLatin1(c.valor), c.tam, c.f), QLatin1String(c.saida)) << c.valor;
}

// Every record declared by the base, by every member of the registry and by the test bank covers its
// width exactly.
TEST(Registros, EveryDeclaredRecordIsContiguousAndExact)
{
    // Counts the records visited, so that the test cannot pass by walking empty lists.
    int conferidos = 0;
    for (const RegistroCnab &r : RIDOzBancoClass::RegistrosGenericos()) {
        // An empty string means the record is sound; otherwise the text describes the fault.
        EXPECT_EQ(r.conferir(), QString()) << r.nome;
        ++conferidos;
    }
    RIDOzBoleto b;
    const auto conferirBanco = [&](const RIDOzBancoClass &banco) {
        for (const LayoutBanco &l : banco.Declaracao().layouts)
            for (const auto *grupo : {&l.cabecalho, &l.detalhe, &l.rodape})
                for (const RegistroCnab &r : *grupo) {
                    // A record beside a wider detail (a message record) has the layout's width.
                    const bool maisLargo = grupo == &l.detalhe && l.larguraDetalhe && r.largura != l.largura;
                    // A detail record may have the layout's width or larguraDetalhe and nothing
                    // else. With 400 and 444, a detail of 400 is held to 400, and one of 420 is
                    // compared with 444 and fails.
                    EXPECT_EQ(r.largura, maisLargo ? l.larguraDetalhe : l.largura) << r.nome;
                    EXPECT_EQ(r.conferir(), QString()) << banco.Perfil().Classe << ": " << r.nome;
                    ++conferidos;
                }
    };
    for (int i = 0; i < RegistroBancos().size(); ++i) {
        b.Banco().setTipoCobranca(i);
        conferirBanco(*b.Banco().BancoClass());
    }
    BoletoTeste bt;
    // The test bank is installed by the fixture, so it is checked apart from the loop over the
    // registry.
    conferirBanco(*bt.boleto.Banco().BancoClass());
    EXPECT_GE(conferidos, 9);

    // The check itself finds gaps, overlaps and a wrong width.
    RegistroCnab r{QStringLiteral("falho"), 10, false, {Fixo(1, 3, QStringLiteral("abc")), Brancos(5, 6)}, {}};
    // A field is given by its first position and its length. Positions 1 to 3 and 5 to 10 are
    // covered, which leaves 4 free.
    EXPECT_TRUE(r.conferir().contains(QStringLiteral("posições 4 a 4"))) << r.conferir();
    r.campos = {Fixo(1, 5, QStringLiteral("abc")), Brancos(5, 6)};
    // The first field now ends at 5 and the second starts there, so position 5 is claimed twice.
    EXPECT_TRUE(r.conferir().contains(QStringLiteral("sobrepõe"))) << r.conferir();
    r.campos = {Fixo(1, 5, QStringLiteral("abc")), Brancos(6, 4)};
    // The fields touch without a gap, 1 to 5 and 6 to 9, but add up to 9 where the record declares
    // 10. Contiguity alone would not show this.
    EXPECT_TRUE(r.conferir().contains(QStringLiteral("somam 9"))) << r.conferir();
}

// Reads the generic header and trailer by column. The offsets given to mid count from zero, so
// mid(110, 7) is positions 111 to 117 of the record.
TEST(Remessa, GenericCnab400HeaderAndTrailer)
{
    BoletoTeste bt(748);
    // A copy, because the name is changed on the next line and the declaration is held by shared
    // pointer: the change must not reach another holder.
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste(748));
    d->perfil.Nome = QStringLiteral("Sicredi");
    bt.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&bt.boleto.Banco(), d), 900);
    for (const char *nn : {"1", "2", "3"}) bt.titulo(QString::fromLatin1(nn));
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    bt.boleto.GerarRemessaStream(15, buf);
    const QStringList l = linhasDeRemessa(buf.data());
    // A header, three titles and a trailer.
    ASSERT_EQ(l.size(), 5);
    for (const QString &x : l) EXPECT_EQ(x.size(), 400);
    EXPECT_EQ(l[0].mid(110, 7), "0000015");
    EXPECT_EQ(l[0].mid(76, 10), "748SICREDI");
    EXPECT_EQ(l[0].mid(46, 30), QString::fromUtf8("PADARIA SãO JOãO LTDA         ")) << "upper case is a-z only";
    EXPECT_EQ(l[0].mid(0, 26), "01REMESSA01COBRANCA       ");
    EXPECT_EQ(l[0].mid(26, 20), "00000000000000123456");
    // Day, month and year come from the fixture's fixed clock, not from the day the test runs.
    EXPECT_EQ(l[0].mid(94, 6), "140524");
    EXPECT_EQ(l[4].left(1), "9");
    // The trailer takes part in the numbering: it is the fifth record and carries 5, just as the
    // second title, third in the file, carries 3.
    EXPECT_EQ(l[4].right(6), "000005");
    EXPECT_EQ(l[2].right(6), "000003");
}

// A detail declared wider than its layout (a key after position 400) is written and checked at its
// own width; header and trailer keep the layout's.
TEST(Remessa, DetailWiderThanItsLayout)
{
    BoletoTeste bt;
    // Copied before it is widened, so that the declaration shared with other tests keeps its
    // detail of 400.
    auto d = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste());
    for (LayoutBanco &l : d->layouts) {
        if (l.layout != c400) continue;
        // A reference into the copy; a plain value here would widen a record that the bank never
        // sees.
        RegistroCnab &det = l.detalhe[0];
        det.largura = 444;
        // The new field starts right after position 400 and takes 44, which makes the 444 set
        // above. Its value is worked out for each title when the record is written: the last three
        // characters of the document number, padded with zeros.
        det.campos.append(Numerico(401, 44, QStringLiteral("chave"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento.right(3); }));
        EXPECT_EQ(det.conferir(), QString());
        // The layout must be told as well as the record, because a detail whose width differs from
        // the layout's has to match larguraDetalhe.
        l.larguraDetalhe = 444;
    }
    bt.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&bt.boleto.Banco(), d), 900);
    bt.titulo(QStringLiteral("123"));
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    bt.boleto.GerarRemessaStream(1, buf);
    const QStringList l = linhasDeRemessa(buf.data());
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].size(), 400);
    EXPECT_EQ(l[1].size(), 444);
    // The digits 123 preceded by one of the padding zeros, which shows that the added field really
    // ends the record.
    EXPECT_EQ(l[1].right(4), "0123");
    EXPECT_EQ(l[2].size(), 400);
    // A record declared wider than its fields is found by the check.
    RegistroCnab curto = d->layouts[0].detalhe[0];
    // Taken off a copy of the record, so the bank's declaration stays whole. The fields left cover
    // 400 positions against a declared 444.
    curto.campos.removeLast();
    EXPECT_TRUE(curto.conferir().contains(QStringLiteral("o registro tem 444"))) << curto.conferir();
}

// Builds its records in code instead of declaring them, and does not touch the run it is handed.
// All three come back as one text joined by CR LF, so two titles add six lines to the file.
class BancoTresSegmentosRemessa : public RIDOzBancoClass {
public:
    using RIDOzBancoClass::RIDOzBancoClass;
    // Three records per title that leave the batch count to the trailer.
    QString GerarRegistroTransacao240(const RIDOzTitulo &, ExecucaoRemessa &) const override
    {
        return QStringList(3, QString(240, u'3')).join(QStringLiteral("\r\n"));
    }
};

// Writes the same two titles with three bank classes in turn. The trailers must count right
// whether the segments are declared or built by an override, and the headers must take a
// beneficiary code when the bank supplies one.
TEST(Remessa, GenericCnab240HeadersAndTrailers)
{
    BoletoTeste bt;
    bt.boleto.LayoutRemessa = c240;
    bt.boleto.Cedente().ContaDigito = QStringLiteral("12");
    bt.titulo(QStringLiteral("1"), "10.00");
    bt.titulo(QStringLiteral("2"), "20.50");
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    bt.boleto.GerarRemessaStream(7, buf);
    const QStringList l = linhasDeRemessa(buf.data());
    // File header, batch header, segments P and Q for each of the two titles, batch trailer and
    // file trailer.
    ASSERT_EQ(l.size(), 8);
    for (const QString &x : l) EXPECT_EQ(x.size(), 240);
    // The account in twelve positions, then the two characters of ContaDigito: 1 as the account's
    // digit and 2 as the one for agency and account together.
    EXPECT_EQ(l[0].mid(58, 14), "00000000456712");
    EXPECT_EQ(bt.boleto.Cedente().DigitoVerificadorAgenciaConta, "") << "the beneficiary is read-only to writers";
    EXPECT_EQ(l[0].mid(142, 1), "1");
    EXPECT_EQ(l[0].mid(143, 14), "14052024102030");
    EXPECT_EQ(l[0].mid(163, 3), "087");
    EXPECT_EQ(l[0].mid(191, 16), "REMESSA-PRODUCAO");
    EXPECT_EQ(l[1].mid(13, 3), "045");
    EXPECT_EQ(l[1].mid(183, 8), "00000007");
    EXPECT_EQ(l[2].mid(8, 6), "00001P");
    // The sequence runs on through the batch and does not start again with each title, so the Q of
    // the second title is number 4.
    EXPECT_EQ(l[5].mid(8, 6), "00004Q");
    // Declared segments count themselves: 4 records, 2 titles, 30.50.
    EXPECT_EQ(l[6].mid(17, 6), "000006");
    EXPECT_EQ(l[6].mid(23, 6), "000002");
    // The total has no decimal point: 10.00 and 20.50 make 3050 cents, padded to 17.
    EXPECT_EQ(l[6].mid(29, 17), "00000000000003050");
    // The file trailer counts every record, itself and the file header included, hence 8 against
    // the batch's 6.
    EXPECT_EQ(l[7].mid(23, 6), "000008");

    // A writer that leaves the count at 0: three records per title below the header entry.
    auto d = DeclaracaoTeste();
    // Only the bank class is replaced; the titles and the beneficiary stay in the boleto and are
    // written again.
    bt.boleto.Banco().setBancoClass(std::make_unique<BancoTresSegmentosRemessa>(&bt.boleto.Banco(), d), 901);
    QBuffer buf2;
    buf2.open(QIODevice::WriteOnly);
    bt.boleto.GerarRemessaStream(7, buf2);
    const QStringList m = linhasDeRemessa(buf2.data());
    ASSERT_EQ(m.size(), 10);
    // Six records from the titles plus the batch's header and trailer. A count that took each
    // title as one record would give 4.
    EXPECT_EQ(m[8].mid(17, 6), "000008");
    EXPECT_EQ(m[9].mid(23, 6), "000010");

    // A beneficiary code in both headers.
    auto comCodigo = std::make_shared<DeclaracaoBanco>(*DeclaracaoTeste());
    // A provider is found by its name in the declaration. When this one is present, its code fills
    // the 14 positions that otherwise hold the account and its digits.
    comCodigo->provedores.insert(QStringLiteral("DefineCodBeneficiarioHeader"),
                                 [](const RIDOzBancoClass &, const RIDOzTitulo *) { return QStringLiteral("123"); });
    bt.boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&bt.boleto.Banco(), comCodigo), 902);
    QBuffer buf3;
    buf3.open(QIODevice::WriteOnly);
    bt.boleto.GerarRemessaStream(7, buf3);
    const QStringList n = linhasDeRemessa(buf3.data());
    EXPECT_EQ(n[0].mid(58, 14), "00000000000123");
    // The same field begins one position later in the batch header than in the file header.
    EXPECT_EQ(n[1].mid(59, 14), "00000000000123");
}

// Without a given name, a file is called cb, day, month and a counter of two digits, and takes the
// first free number of the day. A given name skips the counter and replaces an existing file.
TEST(Remessa, NamesByDayAndCounter)
{
    QTemporaryDir dir;
    BoletoTeste bt;
    bt.titulo();
    // Neither folder exists yet; the run has to create the whole path.
    bt.boleto.DirArqRemessa = dir.path() + QStringLiteral("/remessas/novas");
    const QString a = bt.boleto.GerarRemessa(1);
    EXPECT_EQ(QFileInfo(a).fileName(), "cb140501.rem");
    const QString b = bt.boleto.GerarRemessa(2);
    EXPECT_EQ(QFileInfo(b).fileName(), "cb140502.rem");
    // The run number is evened out before the comparison, as it is meant to differ. Any other
    // difference would be something the first run left behind.
    EXPECT_EQ(lerArquivoRemessa(a), lerArquivoRemessa(b).replace("0000002", "0000001")) << "two runs in one session differ only by their number";
    // Empty files are enough: a number counts as taken because the name exists, whatever the file
    // holds.
    for (int n = 3; n <= 99; ++n) {
        QFile f(bt.boleto.DirArqRemessa + QStringLiteral("/cb1405%1.rem").arg(n, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    try {
        // Numbers 01 to 99 are all taken. The run has to stop here, since a third digit would
        // change the form of the name and starting again at 01 would overwrite a file.
        bt.boleto.GerarRemessa(100);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("99 arquivos"))) << e.what();
    }
    // A name given: replaced, but only a plain name.
    bt.boleto.NomeArqRemessa = QStringLiteral("remessa.txt");
    EXPECT_EQ(QFileInfo(bt.boleto.GerarRemessa(5)).fileName(), "remessa.txt");
    // The second run replaces the first one's file without a word, and the full counter of the day
    // does not matter to a given name.
    EXPECT_EQ(QFileInfo(bt.boleto.GerarRemessa(6)).fileName(), "remessa.txt");
    // Separators of either kind, the parent folder, a drive letter and a line break are each
    // refused, so the file cannot land outside DirArqRemessa.
    for (const char *ruim : {"../x.rem", "sub/x.rem", "..", "c:\\x.rem", "a\nb"}) {
        bt.boleto.NomeArqRemessa = QString::fromLatin1(ruim);
        EXPECT_THROW(bt.boleto.GerarRemessa(7), Exception) << ruim;
    }
    // From remessas/novas, "../x.rem" would have ended up exactly here.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/remessas/x.rem")));
}

TEST(Remessa, AFailedRunLeavesNothing)
{
    QTemporaryDir dir;
    BoletoTeste bt;
    bt.boleto.DirArqRemessa = dir.path();
    // A sound title comes first, so the failure strikes when part of the remittance has already
    // been put together.
    bt.titulo(QStringLiteral("1"));
    RIDOzTitulo &grande = bt.titulo(QStringLiteral("2"), "200000000000.00");  // 14 digits of cents in 13
    try {
        bt.boleto.GerarRemessa(1);
        FAIL();
    } catch (const ERegistroCnab &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Título 2 (documento NF-2)"))) << e.what();
        EXPECT_TRUE(e.Message().contains("valor")) << e.what();
        EXPECT_TRUE(e.Message().contains("20000000000000")) << e.what();
    }
    // No file at all, not even a partial one with the first title.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Nothing of the failed run reaches the next file.
    grande.setValorDocumento(Valor("2"));
    QBuffer um, outro;
    um.open(QIODevice::WriteOnly);
    outro.open(QIODevice::WriteOnly);
    // This layout has batch counts and totals in its trailers, where anything left over from the
    // failed run would show.
    bt.boleto.LayoutRemessa = c240;
    bt.boleto.GerarRemessaStream(1, um);
    bt.boleto.GerarRemessaStream(1, outro);
    EXPECT_EQ(um.data(), outro.data());
    BoletoTeste novo;
    novo.boleto.LayoutRemessa = c240;
    novo.titulo(QStringLiteral("1"));
    novo.titulo(QStringLiteral("2"), "2");
    QBuffer fresco;
    fresco.open(QIODevice::WriteOnly);
    novo.boleto.GerarRemessaStream(1, fresco);
    // Two equal runs could both carry the same leftover. Comparing with a new boleto that holds
    // the same titles and never failed rules that out.
    EXPECT_EQ(um.data(), fresco.data());
}

// A remittance file that cannot be made under the day's name is told in Portuguese, by its name and
// with what to check; nothing of it stays behind.
TEST(Remessa, ArquivoQueNaoPodeSerCriadoDitoPeloNome)
{
    enum class Causa { AtalhoQuebrado, CaminhoLongoDemais, DiscoCheio };
    struct Caso { Causa causa; const char *esperado; } casos[] = {
        // the day's first name held by a link to a file that is gone
        {Causa::AtalhoQuebrado, "atalho para um arquivo que não existe mais. Apague o atalho ou informe o nome do arquivo."},
        // a creation the system refuses (as root, a folder whose path leaves no room for the file's name)
        {Causa::CaminhoLongoDemais, "Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco."},
        {Causa::DiscoCheio, "Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco."},
    };
    for (const Caso &c : casos) {
        // Folder and boleto are new in each round, so the day's counter starts at 01 again and no
        // cause affects the next.
        QTemporaryDir dir;
        BoletoTeste bt;
        bt.titulo();
        QString pasta = dir.path();
        if (c.causa == Causa::CaminhoLongoDemais) {
            // 4090 characters: the folder itself can be made and seen, its file's path is past the system's limit
            while (pasta.size() < 4090) pasta += u'/' + QString(std::min<qsizetype>(200, 4089 - pasta.size()), u'p');
            // Each piece stays below the limit for a single name. The path itself is allowed, but
            // with the 13 characters of "/cb140501.rem" it comes to 4103, past the 4096 that Linux
            // accepts.
            ASSERT_EQ(pasta.size(), 4090);
        }
        bt.boleto.DirArqRemessa = pasta;
        // The loop above may end the path with a slash. cleanPath removes it, so that the expected
        // name has the form used in the message.
        const QString nome = QDir::cleanPath(pasta) + QStringLiteral("/cb140501.rem");
        if (c.causa == Causa::AtalhoQuebrado) {
            // The target is never created. Qt's exists() says false for such a link although the
            // name is taken, so the run cannot rely on it alone to find a free name.
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("apagado.rem")), nome));
        }
        QString mensagem;
        {
            // The optional sets the limit for one cause only and lifts it at the end of the block,
            // before the checks and the clearing of the folder.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.causa == Causa::DiscoCheio) cheio.emplace(100);
            try {
                bt.boleto.GerarRemessa(1);
            } catch (const Exception &e) {
                mensagem = e.Message();
            }
        }
        const int i = static_cast<int>(c.causa);
        // Either opening will do, since the failure may strike when the file is created or when it
        // is written; the advice at the end must match exactly.
        EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Não foi possível criar o arquivo de remessa \"%1\"").arg(nome)) ||
                    mensagem.startsWith(QStringLiteral("Não foi possível gravar o arquivo de remessa \"%1\"").arg(nome)))
            << i << ": " << mensagem;
        EXPECT_TRUE(mensagem.endsWith(QString::fromUtf8(c.esperado))) << i << ": " << mensagem;
        // nothing under the day's names but the link that was there
        QStringList restam = QDir(pasta).entryList(QDir::Files | QDir::System | QDir::Hidden);
        // QDir::System is part of the filter because Qt lists a broken link under it; otherwise
        // the link would be missing here and the first case would fail.
        EXPECT_EQ(restam, c.causa == Causa::AtalhoQuebrado ? QStringList{QStringLiteral("cb140501.rem")} : QStringList{}) << i;
        // A name kept after the failure would be taken as given by the next run, which would then
        // skip the day's counter.
        EXPECT_TRUE(bt.boleto.NomeArqRemessa.isEmpty()) << i;
    }
}

// A remittance written into a stream that does not take it whole (a file the disk cut short, a closed
// file or buffer) is a failure in Portuguese, the file by its name.
TEST(Remessa, StreamQueNaoRecebeARemessaEDito)
{
    QTemporaryDir dir;
    // The second file is never opened, and neither is the buffer below. Both refuse the write from
    // the start, while the first file takes only part of it.
    QFile cheio(dir.filePath(QStringLiteral("cheio.rem"))), fechado(dir.filePath(QStringLiteral("fechado.rem")));
    ASSERT_TRUE(cheio.open(QIODevice::WriteOnly));
    QBuffer buffer;
    const QString verifique = QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
    // A file is named in the message and comes with advice about the disk. A buffer has no name
    // and no folder, so its text says only that the bytes were not all received.
    struct Caso { QIODevice *destino; QString esperado; } casos[] = {
        {&cheio, QStringLiteral("Não foi possível gravar o arquivo de remessa \"%1\"").arg(cheio.fileName()) + verifique},
        {&fechado, QStringLiteral("Não foi possível gravar o arquivo de remessa \"%1\"").arg(fechado.fileName()) + verifique},
        {&buffer, QStringLiteral("Não foi possível gravar a remessa: o destino não recebeu todos os bytes.")},
    };
    for (const Caso &c : casos) {
        BoletoTeste bt;
        bt.titulo();
        // Starts with a text that no case expects, so a run that reports nothing fails the
        // comparison.
        QString mensagem = QStringLiteral("gravada");
        {
            std::optional<qvrtest::DiscoCheio> limite;
            // Only the open file is cut short by the disk; the limit ends with the block, before
            // the result is compared.
            if (c.destino == &cheio) limite.emplace(100);
            try {
                bt.boleto.GerarRemessaStream(1, *c.destino);
            } catch (const Exception &e) {
                mensagem = e.Message();
            }
        }
        EXPECT_EQ(mensagem, c.esperado);
    }
}

// The checks come in a fixed order and stop at the first that fails. Each step fills in what the
// last message asked for and so uncovers the next one.
TEST(Remessa, RefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    RIDOzBoleto b;
    b.DirArqRemessa = dir.path();
    EXPECT_THROW(b.GerarRemessa(1), Exception);  // empty list
    b.CriarTituloNaLista();
    // Gives the refusal's text, or an empty string if the run went through, which would fail the
    // comparisons below.
    const auto mensagem = [&]() -> QString {
        try { b.GerarRemessa(1); } catch (const Exception &e) { return e.Message(); }
        return {};
    };
    EXPECT_EQ(mensagem(), "Nome do cedente não informado");
    b.Cedente().Nome = QStringLiteral("X");
    b.Cedente().setConta(QStringLiteral("1"));
    b.Cedente().ContaDigito = QStringLiteral("1");
    b.Cedente().setAgencia(QStringLiteral("1"));
    EXPECT_EQ(mensagem(), QString::fromUtf8("Dígito da agência não informado"));
    b.Cedente().AgenciaDigito = QStringLiteral("1");
    // The beneficiary's data are now complete, but the bare bank class still writes no records, so
    // the run is refused for the bank and not for the data.
    EXPECT_TRUE(mensagem().contains(QStringLiteral("não gera os registros"))) << mensagem();
    // Held in a named variable so that it lasts until the test ends; a temporary would be gone
    // before setTipoCobranca runs.
    const MembroNaoConstruido naoConstruido(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
    b.Banco().setTipoCobranca(cobCrediSIS);
    EXPECT_TRUE(mensagem().contains(QStringLiteral("RIDOzBancoCredisis"))) << mensagem();
    // Checked once at the end: none of the refusals above has left a file, not even an empty one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Remessa, CodePageAndAccents)
{
    QTemporaryDir dir;
    BoletoTeste bt;
    bt.boleto.DirArqRemessa = dir.path();
    RIDOzTitulo &t = bt.titulo();
    // The first four signs exist in Windows-1252, the snowman does not and becomes a blank. With
    // the spaces on either side that makes the three blanks before FIM.
    t.Sacado().NomeSacado = QString::fromUtf8("Ç ç é € ☃ fim");
    const QString arquivo = bt.boleto.GerarRemessa(1);
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    if (iconv.isEmpty()) GTEST_SKIP() << "iconv ausente";
    QProcess p;
    // The file is read back by a converter that is not part of the program. Encoding and decoding
    // with the same table would hide an error in that table.
    p.start(iconv, {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"), arquivo});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Upper case reaches only a to z: "fim" changes, while the small ç and é keep their form.
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Ç ç é €   FIM"))) << texto.mid(402, 80);
    // Header, title and trailer: the signs in the name have added no line.
    EXPECT_EQ(lerArquivoRemessa(arquivo).count("\r\n"), 3);

    bt.boleto.RemoveAcentosArqRemessa = true;
    bt.boleto.NomeArqRemessa = QStringLiteral("sem-acentos.rem");
    const QByteArray semAcentos = lerArquivoRemessa(bt.boleto.GerarRemessa(1));
    // The euro sign has no plain letter, so it becomes a blank too. Two replaced signs and the
    // three spaces around them give five blanks.
    EXPECT_TRUE(semAcentos.contains("C c e     FIM")) << semAcentos.mid(402, 80).constData();
}

// A payer's name with an emoji, a character outside the code page and line breaks: each becomes one
// byte (its plain letter or a blank), and every record keeps its 400 bytes.
TEST(Remessa, EmojiAndLineBreaksKeepTheRecordWidth)
{
    for (const bool semAcentos : {false, true}) {
        BoletoTeste bt;
        bt.boleto.RemoveAcentosArqRemessa = semAcentos;
        RIDOzTitulo &t = bt.titulo();
        // The emoji takes two UTF-16 units but must give one blank, or the rest of the record
        // would move. CR LF gives two blanks, one for each character.
        t.Sacado().NomeSacado = QString::fromUtf8("Ana \U0001F600 Luz\rCruz\r\nSá ŝ\tfim");
        t.Mensagem = {QStringLiteral("um"), QString::fromUtf8("linha\rquebrada \U0001F44D")};
        const QByteArray bytes = bt.boleto.MontarRemessa(1);
        // Split at LF alone, so that a stray one from the name or the messages would show as an
        // extra piece.
        const QList<QByteArray> linhas = bytes.split('\n');
        ASSERT_EQ(linhas.size(), 4) << "three records and the end after the last";
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
            // The 400 of the record and the CR that the split leaves at its end.
            EXPECT_EQ(linhas[i].size(), 401) << i;
        }
        // The order of conversion shows in "Sa S": the ŝ, outside the code page, becomes a plain s
        // before upper case is applied, while the á loses its accent only after it and so ends as
        // a small a.
        EXPECT_EQ(Cp1252::decode(linhas[1].mid(35, 40)).trimmed(),
                  QString::fromUtf8(semAcentos ? "ANA   LUZ CRUZ  Sa S FIM" : "ANA   LUZ CRUZ  Sá S FIM"));
    }
    // The conversion by itself: emoji, line break and snowman each become one blank, ç and € are
    // kept, and ŝ falls back to its plain letter. Case is left alone here.
    EXPECT_EQ(Cp1252::singleByteText(QString::fromUtf8("a\U0001F600b\nç€ŝ\u2603")), QString::fromUtf8("a b ç€s "));
}

TEST(Remessa, MessageRecordOfCnab400)
{
    BoletoTeste bt;
    RIDOzTitulo &t = bt.titulo(QStringLiteral("12345678"));
    t.setCarteira(QStringLiteral("9"));
    // The bank's limit is raised first, because with 8 digits setNossoNumero would refuse the 11
    // that follow.
    bt.boleto.Banco().setTamanhoMaximoNossoNum(11);
    t.setNossoNumero(QStringLiteral("12345678901"));
    t.Mensagem = {QStringLiteral("primeira"), QString::fromUtf8("segunda é"), QStringLiteral("terceira")};
    const QString r = bt.boleto.Banco().BancoClass()->MontaInstrucoesCNAB400(t, 4);
    ASSERT_EQ(r.size(), 400);
    EXPECT_EQ(r.left(1), "2");
    // This record begins with the second message; the first is not in it. The accent is removed
    // although RemoveAcentosArqRemessa was not set.
    EXPECT_EQ(r.mid(1, 10), "segunda e ");
    // The message before it has 80 positions to itself, so the third starts at offset 81 however
    // short the second is.
    EXPECT_EQ(r.mid(81, 8), "terceira");
    // Three fields side by side: carteira 009, agency 00123 and account 0004567, each padded to
    // its own width.
    EXPECT_EQ(r.mid(366, 15), "009001230004567");
    EXPECT_EQ(r.mid(381, 1), "8");
    EXPECT_EQ(r.mid(382, 11), "12345678901");
    // The number handed in was 4, and the record carries the one after it.
    EXPECT_EQ(r.right(6), "000005");
}

}  // namespace

namespace {

TEST(Execucao, NumberingKindsAndTotals)
{
    ExecucaoRemessa e(TDateTime::encodeDate(2024, 5, 14));
    // The second entry holds two records in one text, so entries and lines of the file are not the
    // same count.
    e.Entradas() << QStringLiteral("H") << QStringLiteral("D??\r\nE??") << QStringLiteral("D??");
    EXPECT_EQ(e.ProximaLinha(), 4);
    EXPECT_EQ(e.ProximoSequencial(), 1);
    EXPECT_EQ(e.ProximoSequencial(), 2);
    e.IndiceTitulo = 2;
    // IndiceTitulo counts from zero: this is the third title, two earlier ones have used 3 numbers
    // each, and offset 2 is its third record, which gives 9.
    EXPECT_EQ(e.SequenciaDoTitulo(3, 2), 1 + 2 * 3 + 2);
    e.RenumerarMarcadores(2, 2, QStringLiteral("??"));
    // The first entry has no marker and stays as it is. Numbers run on inside an entry, 02 and 03,
    // and then into the next with 04; two digits replace two characters, so the record keeps its
    // width.
    EXPECT_EQ(e.Entradas(), (QStringList{QStringLiteral("H"), QStringLiteral("D02\r\nE03"), QStringLiteral("D04")}));

    BoletoTeste bt;
    RIDOzTitulo &a = bt.titulo(QStringLiteral("1"), "10.00");
    RIDOzTitulo &b = bt.titulo(QStringLiteral("2"), "5.50");
    b.setCarteira(QStringLiteral("17"));
    ExecucaoRemessa r(TDateTime::encodeDate(2024, 5, 14));
    r.ContarTitulo(a);
    r.ContarTitulo(b);
    // The same title is counted again on purpose: the totals follow the calls, not distinct
    // titles, so 10.00 twice and 5.50 make 25.50.
    r.ContarTitulo(a);
    EXPECT_EQ(r.QtdRegsCobranca, 3);
    EXPECT_EQ(r.VlrRegsCobranca, Valor("25.50"));
    // The key is the carteira as the title stores it, padded to "09", not as it was typed.
    EXPECT_EQ(r.PorCarteira.value(QStringLiteral("09")).quantidade, 2);
    EXPECT_EQ(r.PorCarteira.value(QStringLiteral("17")).valor, Valor("5.50"));
    // An exact half goes to the even cent, 123.5 to 124 but 122.5 to 122. In the negative case
    // 123.51 is past the half, so it moves away from zero to -124.
    EXPECT_EQ(EmCentavos(Valor("1.2350")), 124);
    EXPECT_EQ(EmCentavos(Valor("1.2250")), 122);
    EXPECT_EQ(EmCentavos(Valor("-1.2351")), -124);
}

}  // namespace

namespace {

TEST(Remessa, Bank77NamesItselfAndWritersChangeNothing)
{
    QTemporaryDir dir;
    BoletoTeste bt(77);
    bt.boleto.DirArqRemessa = dir.path();
    bt.boleto.NomeArqRemessa = QStringLiteral("meu.rem");
    bt.boleto.Cedente().ContaDigito = QStringLiteral("12");
    RIDOzTitulo &t = bt.titulo();
    t.Mensagem = {QStringLiteral("a"), QStringLiteral("b")};
    // Copies everything into strings, so the picture taken before the runs cannot change along
    // with the objects it describes.
    const auto retrato = [&] {
        const RIDOzCedente &c = bt.boleto.Cedente();
        return QStringList{t.NossoNumero(), t.Carteira(), t.ValorDocumento().toString(4), t.Mensagem.join(u'|'),
                           QString::number(t.DiasDeProtesto()), c.DigitoVerificadorAgenciaConta, c.Conta(), c.Agencia(),
                           c.CNPJCPF(), c.Nome, c.ContaDigito};
    };
    const QStringList antes = retrato();
    const QString nome = bt.boleto.GerarRemessa(31);
    // For this bank the given name is set aside and the day's counter decides.
    EXPECT_EQ(QFileInfo(nome).fileName(), "cb140501.rem");
    EXPECT_EQ(bt.boleto.NumeroArquivo, 31);
    // The given name is cleared as well, so the next run does not find it again.
    EXPECT_TRUE(bt.boleto.NomeArqRemessa.isEmpty());
    bt.boleto.LayoutRemessa = c240;
    bt.boleto.GerarRemessa(32);
    // Taken after both layouts have been written. The ContaDigito of two characters is the case
    // where a writer could be tempted to store the split digit in the beneficiary.
    EXPECT_EQ(retrato(), antes);
}

}  // namespace
