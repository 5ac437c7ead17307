// qvr-boleto over the banks on Bradesco's frame and Citibank: the remittance it writes in each
// layout carries the records the component builds from the same titles, and every return fixture
// reads to the same titles.
#include "banking/quadro_bradesco.h"

#include <QDir>

namespace {

// Runs qvr-boleto to its end and returns what it printed on standard output; the exit code comes
// back through codigo. Standard error is not part of the result, so callers judge success by the
// code.
QString rodarQuadro(const QStringList &args, int *codigo)
{
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto"), args);
    // EXPECT rather than ASSERT: a fatal assertion is a bare return, which does not compile in a
    // function that returns a QString.
    EXPECT_TRUE(p.waitForFinished(60000));
    *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(QuadroBradescoPrograma, RemittanceAndReturnAsTheComponent)
{
    // A bank with two layouts takes two rows that share one fixture folder, as moneyplus does with
    // c400 and c240.
    const struct {
        RIDOzTipoCobranca tipo;
        const char *pasta;
        RIDOzLayoutRemessa layout;
    } bancos[] = {
        {cobUniprime, "uniprime", c400},          {cobUniprimeNortePR, "sisprime", c400},     {cobMoneyPlus, "moneyplus", c400},
        {cobMoneyPlus, "moneyplus", c240},        {cobBancoAthenaBradesco, "athena", c400},   {cobBancoAthenaBradesco, "athena", c240},
        {cobUnicredSC, "unicredsc", c400},        {cobUnicredSC, "unicredsc", c240},          {cobBancoCresolSCRS, "cresolscrs", c400},
        {cobBancoCresol, "cresol", c400},         {cobBancoCresol, "cresol", c240},           {cobBancoAlfa, "alfa", c400},
        {cobCitiBank, "citibank", c240},          {cobBTGPactual, "btg", c240},               {cobBicBanco, "bic", c400},
        {cobBradescoSICOOB, "bradescosicoob", c400},
    };
    for (const auto &banco : bancos) {
        SCOPED_TRACE(std::string(banco.pasta) + (banco.layout == c240 ? " c240" : " c400"));
        QTemporaryDir dir;
        // The member's name is used twice: as the TipoCobranca column of the table and as the last
        // argument of the retorno command.
        const QString tipo = NomeMembro(banco.tipo);
        const QString tsv = dir.filePath(QStringLiteral("titulos.tsv"));
        QFile f(tsv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bic's transmission code and modality, Bradesco for Sicoob's covenant, as their own tests set them
        const QString convenio = banco.tipo == cobBradescoSICOOB ? QStringLiteral("12") : QStringLiteral("987654");
        // The twelve columns from TipoCobranca to Carteira, equal for both titles. The string ends
        // in a tab, so a row only has to add the seven title columns to reach the header's
        // nineteen.
        const QString linha = tipo + QStringLiteral("\tPadaria\t11222333000181\t987654\t") + convenio +
                              QStringLiteral("\t1234567890\t012\t1234\t5\t12345\t6\t09\t");
        f.write(("TipoCobranca\tNome\tCNPJCPF\tCodigoCedente\tConvenio\tCodigoTransmissao\tModalidade\tAgencia\tAgenciaDigito\t"
                 "Conta\tContaDigito\tCarteira\tVencimento\tDataDocumento\tValorDocumento\tNumeroDocumento\tNomeSacado\t"
                 "SacadoCNPJCPF\tNossoNumero\n" +
                 linha + "2024-05-10\t2024-04-30\t150.75\tNF1\tJosé\t12345678909\t2\n" +
                 linha + "2024-06-10\t2024-04-30\t80.00\tNF2\tMaria\t12345678909\t7\n").toUtf8());
        // Closing flushes the table to disk; the program started next opens it by name.
        f.close();
        int codigo = -1;
        // The 5 is the remittance number and must be the one given to LinhasRemessa below, or the
        // two sides would differ.
        const QString saida = rodarQuadro({QStringLiteral("remessa"), tsv, dir.path(), QStringLiteral("5"),
                                           banco.layout == c240 ? QStringLiteral("c240") : QStringLiteral("c400")}, &codigo);
        ASSERT_EQ(codigo, 0) << banco.pasta << ": " << saida;
        // On success the program prints the path of the file it wrote. The content is decoded from
        // Windows-1252, so that José compares as text with the component's lines.
        const QStringList escrito = Cp1252::decode(LerBytes(saida.trimmed())).split(QStringLiteral("\r\n"));

        RIDOzBoleto b;
        RIDOzCedente &c = BoletoDoBanco(b, banco.tipo);
        b.LayoutRemessa = banco.layout;
        // From here to the titles the values repeat the columns of the table above; a change to
        // one side has to be made on the other.
        c.Nome = QStringLiteral("Padaria");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        c.CodigoCedente = QStringLiteral("987654");
        c.Convenio = convenio;
        c.CodigoTransmissao = QStringLiteral("1234567890");
        c.Modalidade = QStringLiteral("012");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        const struct { const char *venc, *valor, *doc, *nome, *nn; } titulos[] = {
            {"2024-05-10", "150.75", "NF1", "José", "2"}, {"2024-06-10", "80.00", "NF2", "Maria", "7"}};
        for (const auto &d : titulos) {
            RIDOzTitulo &t = *b.CriarTituloNaLista();
            t.setCarteira(QStringLiteral("09"));
            t.setVencimento(TDateTime::fromQDate(QDate::fromString(QLatin1String(d.venc), Qt::ISODate)));
            t.DataDocumento = Data(2024, 4, 30);
            t.setValorDocumento(Valor(d.valor));
            t.NumeroDocumento = QString::fromLatin1(d.doc);
            t.Sacado().NomeSacado = QString::fromUtf8(d.nome);
            t.Sacado().CNPJCPF = QStringLiteral("12345678909");
            t.setNossoNumero(QString::fromLatin1(d.nn));
        }
        const QStringList esperado = LinhasRemessa(b, 5);
        // The file ends in CRLF, so the split leaves an empty last piece: four lines give five
        // pieces, hence the minus one.
        ASSERT_EQ(escrito.size() - 1, esperado.size()) << banco.pasta;
        // the headers carry the day written (a CNAB 240 lot header too): the records after them
        for (int i = banco.layout == c240 ? 2 : 1; i + 1 < esperado.size(); ++i)
            EXPECT_EQ(escrito[i], esperado[i]) << banco.pasta << " linha " << i + 1;
        // Citibank and BTG appear in the table with c240 alone, so skipping them here would leave
        // their returns unread.
        if (banco.layout == c240 && banco.tipo != cobCitiBank && banco.tipo != cobBTGPactual) continue;  // the returns once per bank

        const QDir pasta(PastaFixture(QString::fromLatin1(banco.pasta)));
        for (const QString &arquivo : pasta.entryList({QStringLiteral("*.ret")})) {
            SCOPED_TRACE(arquivo.toStdString());
            const QString ret = pasta.filePath(arquivo);
            QTemporaryDir saidaRetorno;
            // The program creates its titulos.tsv inside the ret folder named here; the temporary
            // directory is new for each fixture, so no earlier result can be read by mistake.
            rodarQuadro({QStringLiteral("retorno"), ret, saidaRetorno.filePath(QStringLiteral("ret")), tipo}, &codigo);
            EXPECT_EQ(codigo, 0) << banco.pasta;
            // The program takes the file's beneficiary: so does the component here.
            QuadroBradesco<cobNenhum> x;
            // The bank comes from the table at run time, so the template is instantiated with
            // cobNenhum and the type set afterwards. Both this and LeCedenteRetorno have to be in
            // place before the read.
            x.b.Banco().setTipoCobranca(banco.tipo);
            x.b.LeCedenteRetorno = true;
            ASSERT_EQ(LerRetornoDe(x.b, LerBytes(ret)), QString()) << banco.pasta;
            // trimmed() drops the final newline and the first row holds the column names, so title
            // i stands at lidos[i + 1].
            const QStringList lidos =
                QString::fromUtf8(LerBytes(saidaRetorno.filePath(QStringLiteral("ret/titulos.tsv")))).trimmed().split(u'\n');
            ASSERT_EQ(lidos.size() - 1, x.b.ListadeBoletos().Count()) << banco.pasta;
            // The nosso número is the first column. The tab after it makes the comparison exact:
            // without it, a title 2 would also match a row that begins with 20.
            for (int i = 0; i < x.b.ListadeBoletos().Count(); ++i)
                EXPECT_TRUE(lidos[i + 1].startsWith(x.b.ListadeBoletos()[i]->NossoNumero() + u'\t')) << banco.pasta << " " << lidos[i + 1];
        }
    }
}

}  // namespace
