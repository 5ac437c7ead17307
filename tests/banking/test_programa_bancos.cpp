// qvr-boleto over the bank fixtures of the correspondent CNAB 400 banks and of the BB-convênio,
// ASBACE and FEBRABAN 240 ones: `remessa` of each bank's first slip case writes, in each layout,
// the bytes the component writes for the same row (or refuses it with the component's message), and
// `retorno` of each return fixture lists the titles the component reads from it.
#include "banking/fixture_banco.h"
#include "banking/core/banco.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// saida holds standard output followed by standard error, so a check finds a message whichever of
// the two it was written to.
struct Programa {
    int codigo = -1;
    QString saida;
};

Programa rodar(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

// A file that ends in a line break yields a last, empty element, which is why callers skip blank
// lines. Element 0 is the header.
QStringList linhasTsv(const QString &caminho) { return QString::fromUtf8(LerBytes(caminho)).split(u'\n'); }

// pasta is the folder with the slip cases. The return files carry their own folder because a bank
// may read another's, as pensebank does with those of bancobrasil.
struct BancoPrograma {
    const char *pasta;
    QList<const char *> retornos;  // fixture files under tests/banking
};

const BancoPrograma kBancos[] = {
    {"pine", {"pine/retorno400.ret"}},
    {"pinebradesco", {"pine/retorno400.ret", "pinebradesco/CNAB400PINEBRADESCO.ret"}},
    {"rendimento", {"rendimento/retorno400.ret"}},
    {"original", {"original/retorno400.ret"}},
    {"industrial", {"industrial/retorno400.ret"}},
    {"fibra", {"fibra/retorno400.ret"}},
    {"daycoval", {"daycoval/retorno400.ret"}},
    {"sofisasantander", {"sofisasantander/retorno400.ret"}},
    {"sofisaitau", {"sofisaitau/retorno400.ret"}},
    {"votorantim", {"votorantim/retorno400.ret"}},
    {"c6", {"c6/retorno400.ret"}},
    {"pefisa", {"pefisa/retorno400.ret"}},
    {"bs2", {"bs2/retorno400.ret"}},
    {"amazonia", {"amazonia/retorno240.ret", "amazonia/retorno400.ret", "amazonia/retorno400c7.ret"}},
    {"banestes", {"banestes/retorno240.ret", "banestes/retorno400.ret"}},
    {"banese", {"banese/retorno240.ret", "banese/retorno400.ret"}},
    {"caixasicob", {"caixasicob/retorno240.ret", "caixasicob/retorno400.ret"}},
    {"bbsicoob", {"bbsicoob/retorno240.ret"}},
    {"credisis", {"credisis/retorno240.ret", "credisis/retorno400.ret", "credisis/retorno400c7.ret"}},
    {"pensebank", {"bancobrasil/retorno240.ret", "bancobrasil/retorno400.ret"}},
    {"abc", {"abc/retorno240.ret"}},
};

// The bank's first slip case its expected columns do not refuse, with a beneficiary's name and
// CNPJ, a payer and a document the remittance needs.
struct Caso {
    // The two lists run in parallel, name and cell at the same index. An absent column gives index
    // -1 and so an empty string, never an error; of two columns with one name, valor() takes the
    // first.
    QStringList colunas, valores;
    QString valor(const char *coluna) const { return valores.value(colunas.indexOf(QLatin1String(coluna))); }
    bool tem(const char *coluna) const { return colunas.contains(QLatin1String(coluna)); }
};

// Row i of boletos.tsv and row i of boletos-esperado.tsv describe the same slip, so a blank Erro
// cell in the second marks a usable row in the first. Without an Erro column the index is -1, the
// loop does not run and row 1 is taken.
Caso casoDoFixture(const QString &pasta)
{
    const QStringList linhas = linhasTsv(CaminhoFixture(pasta, "boletos.tsv"));
    const QStringList esperado = linhasTsv(CaminhoFixture(pasta, "boletos-esperado.tsv"));
    const int erro = esperado.value(0).trimmed().split(u'\t').indexOf(QStringLiteral("Erro"));
    int escolhida = 1;
    for (int i = 1; i < linhas.size() && erro >= 0; ++i)
        if (!linhas[i].trimmed().isEmpty() && esperado.value(i).split(u'\t').value(erro).trimmed().isEmpty()) {
            escolhida = i;
            break;
        }
    Caso c{linhas[0].trimmed().split(u'\t'), linhas[escolhida].trimmed().split(u'\t')};
    c.colunas << QStringLiteral("Nome") << QStringLiteral("CNPJCPF") << QStringLiteral("NomeSacado") << QStringLiteral("SacadoCNPJCPF")
              << QStringLiteral("NumeroDocumento") << QStringLiteral("DataDocumento");
    c.valores << QStringLiteral("PADARIA SAO JOAO LTDA") << QStringLiteral("11.222.333/0001-81") << QStringLiteral("JOSE DA SILVA")
              << QStringLiteral("123.456.789-09") << QStringLiteral("NF-1") << QStringLiteral("2024-04-30");
    // What a remittance asks of the beneficiary beyond a slip: its digits, account and transmission code.
    for (const auto &[coluna, padrao] : {std::pair{"AgenciaDigito", "5"}, std::pair{"Conta", "123456"}, std::pair{"ContaDigito", "7"},
                                         std::pair{"CodigoTransmissao", "1234567"}})
        if (!c.tem(coluna)) {
            // Added only when the header lacks the column. A column that is there with an empty
            // cell stays empty, as the fixture has it.
            c.colunas << QLatin1String(coluna);
            c.valores << QLatin1String(padrao);
        }
    return c;
}

// The case on the component, as a user of the library sets it.
void montar(RIDOzBoleto &b, const Caso &c)
{
    const QString tipo = c.valor("TipoCobranca");
    b.Banco().setTipoCobranca(static_cast<RIDOzTipoCobranca>(MembroPorNome<RIDOzTipoCobranca>(tipo)));
    // The version is set only when the fixture names one; otherwise the bank's own default
    // applies. Plain text fields below are assigned regardless, empty when their column is absent.
    if (c.tem("LayoutVersaoArquivo")) b.Banco().setLayoutVersaoArquivo(c.valor("LayoutVersaoArquivo").toInt());
    RIDOzCedente &ced = b.Cedente();
    ced.Nome = c.valor("Nome");
    ced.CodigoCedente = c.valor("CodigoCedente");
    ced.setAgencia(c.valor("Agencia"));
    ced.AgenciaDigito = c.valor("AgenciaDigito");
    ced.setConta(c.valor("Conta"));
    ced.ContaDigito = c.valor("ContaDigito");
    ced.CodigoTransmissao = c.valor("CodigoTransmissao");
    ced.Modalidade = c.valor("Modalidade");
    ced.Convenio = c.valor("Convenio");
    ced.Operacao = c.valor("Operacao");
    ced.setCNPJCPF(c.valor("CNPJCPF"));
    // An absent column must not reach MembroPorNome as an empty name, so the component keeps its
    // default for this and for ResponEmissao.
    if (c.tem("TipoCarteira")) ced.TipoCarteira = static_cast<RIDOzTipoCarteira>(MembroPorNome<RIDOzTipoCarteira>(c.valor("TipoCarteira")));
    if (c.tem("ResponEmissao")) ced.ResponEmissao = static_cast<RIDOzResponEmissao>(MembroPorNome<RIDOzResponEmissao>(c.valor("ResponEmissao")));
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setCarteira(c.valor("Carteira"));
    t.setVencimento(TDateTime::fromQDate(QDate::fromString(c.valor("Vencimento"), QStringLiteral("yyyy-MM-dd"))));
    t.DataDocumento = TDateTime::fromQDate(QDate::fromString(c.valor("DataDocumento"), QStringLiteral("yyyy-MM-dd")));
    // The temporary byte array lives until the end of this statement, long enough for Valor to
    // read the pointer.
    t.setValorDocumento(Valor(c.valor("ValorDocumento").toLatin1().constData()));
    t.NumeroDocumento = c.valor("NumeroDocumento");
    t.Sacado().NomeSacado = c.valor("NomeSacado");
    t.Sacado().CNPJCPF = c.valor("SacadoCNPJCPF");
    t.setNossoNumero(c.valor("NossoNumero"));
}

// The component runs first, in this process, and its outcome decides what is asked of the program:
// the same bytes, or a refusal with the same message. The program sees the case only through the
// table written here.
TEST(QvrBoletoBancos, RemittanceOfEachBanksCaseAsTheComponentWritesIt)
{
    for (const BancoPrograma &banco : kBancos) {
        const QString pasta = QLatin1String(banco.pasta);
        SCOPED_TRACE(banco.pasta);
        const Caso c = casoDoFixture(pasta);
        QTemporaryDir dir;
        const QString tsv = dir.filePath(QStringLiteral("caso.tsv"));
        {
            // The inner block closes the file, which flushes it, before another process opens it.
            QFile f(tsv);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write((c.colunas.join(u'\t') + u'\n' + c.valores.join(u'\t') + u'\n').toUtf8());
        }
        int escritos = 0;
        // nome serves as layout argument and as output folder. With a folder for each layout, the
        // count of files further down sees one run only.
        for (const auto &[nome, layout] : {std::pair{"c400", c400}, std::pair{"c240", c240}}) {
            SCOPED_TRACE(nome);
            // A new component for each layout keeps a refusal or a count in c400 from touching
            // c240.
            RIDOzBoleto b;
            montar(b, c);
            b.LayoutRemessa = layout;
            QByteArray esperado;
            QString recusa;
            try {
                esperado = b.MontarRemessa(1);
            } catch (const Exception &e) {
                recusa = e.Message();
            }
            // The "1" is the same sequence number given to MontarRemessa(1); another one would
            // make the files differ.
            const Programa p = rodar({QStringLiteral("remessa"), tsv, dir.filePath(QLatin1String(nome)), QStringLiteral("1"), QLatin1String(nome)});
            if (!recusa.isEmpty()) {
                // A refusal by the component is a valid result for a layout: the program must then
                // exit 2 and repeat the message, and the layout is not counted as written.
                EXPECT_EQ(p.codigo, 2) << p.saida;
                EXPECT_TRUE(p.saida.contains(recusa)) << p.saida << "\n" << recusa;
                continue;
            }
            ASSERT_EQ(p.codigo, 0) << p.saida;
            const QStringList arquivos = QDir(dir.filePath(QLatin1String(nome))).entryList(QDir::Files);
            ASSERT_EQ(arquivos.size(), 1) << arquivos.join(u' ');
            // A header may carry the time of day: the component's file of just before or just after the program's.
            const QByteArray escrito = LerBytes(dir.filePath(QLatin1String(nome) + u'/' + arquivos[0]));
            // The second MontarRemessa runs only on a mismatch. It relies on the component writing
            // the same file again for the same titles and sequence, apart from the time.
            if (escrito != esperado) EXPECT_EQ(escrito, b.MontarRemessa(1));
            ++escritos;
        }
        // Without this a bank whose two layouts are both refused would pass.
        EXPECT_GT(escritos, 0) << "the bank writes at least one layout";
    }
}

// A title read as the program lists it.
QString linhaDoTitulo(const RIDOzTitulo &t)
{
    // An unset date becomes an empty cell instead of a date that looks real.
    const auto d = [](TDateTime x) { return x.isZero() ? QString() : x.toString(QStringLiteral("yyyy-MM-dd")); };
    QStringList motivos;
    // Codes and descriptions are paired by position; value(k) gives an empty text when there are
    // fewer descriptions than codes.
    for (int k = 0; k < t.MotivoRejeicaoComando.size(); ++k)
        motivos << t.MotivoRejeicaoComando[k] + u' ' + t.DescricaoMotivoRejeicaoComando.value(k);
    // The order must follow the header in the test below, column by column. Amounts are written
    // with two decimals.
    QStringList c{t.NossoNumero(), t.SeuNumero.trimmed(), t.NumeroDocumento.trimmed(), NomeMembro(t.OcorrenciaOriginal.Tipo),
                  t.OcorrenciaOriginal.CodigoBanco(), d(t.Vencimento()), t.ValorDocumento().toString(2), t.ValorRecebido.toString(2),
                  d(t.DataOcorrencia), d(t.DataCredito), motivos.join(QStringLiteral("; "))};
    // A tab inside a value would add a column, so it turns into a space.
    for (QString &x : c) x.replace(u'\t', u' ');
    return c.join(u'\t');
}

TEST(QvrBoletoBancos, ReturnFixturesListTheTitlesTheComponentReads)
{
    for (const BancoPrograma &banco : kBancos) {
        // The bank comes from the slip case, since the return files are listed by path alone.
        const QString tipo = casoDoFixture(QLatin1String(banco.pasta)).valor("TipoCobranca");
        for (const char *retorno : banco.retornos) {
            SCOPED_TRACE(std::string(banco.pasta) + " " + retorno);
            // The relative path is appended directly, so the folder returned for an empty name has
            // to end in a separator.
            const QString arquivo = PastaFixture(QString()) + QLatin1String(retorno);
            RIDOzBoleto b;
            b.Banco().setTipoCobranca(static_cast<RIDOzTipoCobranca>(MembroPorNome<RIDOzTipoCobranca>(tipo)));
            // No beneficiary is configured here, so it is taken from the file. The bank is held to
            // tipo instead, which matters for a file listed under two banks, such as pine's; the
            // program gets the same tipo as its last argument.
            b.LeCedenteRetorno = true;
            b.TrocaBancoPeloRetorno = false;
            ASSERT_EQ(LerRetornoDe(b, LerBytes(arquivo)), QString());
            // Without a title both lists would be bare headers and agree while proving nothing.
            ASSERT_GT(b.ListadeBoletos().Count(), 0);
            QStringList esperado{QStringLiteral("NossoNumero\tSeuNumero\tNumeroDocumento\tOcorrencia\tCodigo\tVencimento\tValorDocumento\t"
                                                "ValorRecebido\tDataOcorrencia\tDataCredito\tMotivos")};
            for (int i = 0; i < b.ListadeBoletos().Count(); ++i) esperado << linhaDoTitulo(*b.ListadeBoletos()[i]);
            QTemporaryDir dir;
            const Programa p = rodar({QStringLiteral("retorno"), arquivo, dir.path(), tipo});
            ASSERT_EQ(p.codigo, 0) << p.saida;
            // The whole file is compared, so order, number of titles and every cell count. join
            // puts breaks only between lines, hence the one added at the end.
            EXPECT_EQ(QString::fromUtf8(LerBytes(dir.filePath(QStringLiteral("titulos.tsv")))), esperado.join(u'\n') + u'\n');
        }
    }
}

}  // namespace
