// The banks on Bradesco's frame and Citibank, each layout they write and each return fixture they
// read: a run after a failed run writes what a fresh component writes (the failed run left no
// sequence, count or total behind); a return read with LeCedenteRetorno reports the file's
// beneficiary and takes it over, with the same titles as the read that keeps the configured one;
// another bank's or beneficiary's file is refused before any title.
#include "banking/quadro_bradesco.h"

#include "platform/virautil.h"

#include <QDir>

namespace {

struct CasoFamilia {
    const char *pasta;
    RIDOzTipoCobranca tipo;
    std::vector<RIDOzLayoutRemessa> layouts;
};

const CasoFamilia kFamilia[] = {
    {"uniprime", cobUniprime, {c400}},              {"sisprime", cobUniprimeNortePR, {c400}},
    {"cresolscrs", cobBancoCresolSCRS, {c400}},     {"cresol", cobBancoCresol, {c400, c240}},
    {"moneyplus", cobMoneyPlus, {c400, c240}},      {"athena", cobBancoAthenaBradesco, {c400, c240}},
    {"unicredsc", cobUnicredSC, {c400, c240}},      {"alfa", cobBancoAlfa, {c400}},
    {"citibank", cobCitiBank, {c240}},              {"btg", cobBTGPactual, {c240}},
    {"bic", cobBicBanco, {c400}},                   {"bradescosicoob", cobBradescoSICOOB, {c400}},
};

// The beneficiary each bank's own tests use.
void configurarFamilia(RIDOzBoleto &b, RIDOzTipoCobranca tipo)
{
    if (tipo == cobBicBanco) {
        b.Cedente().CodigoTransmissao = QStringLiteral("1234567890");
        b.Cedente().Modalidade = QStringLiteral("012");
    }
    if (tipo == cobBradescoSICOOB) b.Cedente().Convenio = QStringLiteral("12");
}

// Bic writes two-character species only (a longer one would move the record's later fields).
void ajustarLoteFamilia(RIDOzBoleto &b, RIDOzTipoCobranca tipo)
{
    if (tipo != cobBicBanco) return;
    for (int i = 0; i < b.ListadeBoletos().Count(); ++i) b.ListadeBoletos()[i]->EspecieDoc = QStringLiteral("DM");
}

template <RIDOzTipoCobranca Tipo>
QByteArray remessaFamilia(RIDOzLayoutRemessa layout, bool falhaAntes, QString *erro)
{
    QuadroBradesco<Tipo> x;
    configurarFamilia(x.b, Tipo);
    x.b.LayoutRemessa = layout;
    x.lote();
    RIDOzTitulo &grande = x.titulo("20", "10.00");
    ajustarLoteFamilia(x.b, Tipo);
    if (falhaAntes) {
        // a value no layout has room for: the run is refused naming it
        grande.setValorDocumento(Valor("99999999999999.99"));
        try {
            x.b.MontarRemessa(7);
        } catch (const Exception &e) {
            *erro = e.Message();
        }
        grande.setValorDocumento(Valor("10.00"));
    }
    return x.b.MontarRemessa(7);
}

using Remessa = QByteArray (*)(RIDOzLayoutRemessa, bool, QString *);

Remessa remessaDo(RIDOzTipoCobranca tipo)
{
    switch (tipo) {
    case cobUniprime: return &remessaFamilia<cobUniprime>;
    case cobUniprimeNortePR: return &remessaFamilia<cobUniprimeNortePR>;
    case cobBancoCresolSCRS: return &remessaFamilia<cobBancoCresolSCRS>;
    case cobBancoCresol: return &remessaFamilia<cobBancoCresol>;
    case cobMoneyPlus: return &remessaFamilia<cobMoneyPlus>;
    case cobBancoAthenaBradesco: return &remessaFamilia<cobBancoAthenaBradesco>;
    case cobUnicredSC: return &remessaFamilia<cobUnicredSC>;
    case cobBancoAlfa: return &remessaFamilia<cobBancoAlfa>;
    case cobCitiBank: return &remessaFamilia<cobCitiBank>;
    case cobBTGPactual: return &remessaFamilia<cobBTGPactual>;
    case cobBicBanco: return &remessaFamilia<cobBicBanco>;
    case cobBradescoSICOOB: return &remessaFamilia<cobBradescoSICOOB>;
    default: return nullptr;
    }
}

TEST(FamiliaBradesco, RemessaDepoisDeUmaFalhaIgualAUmaNova)
{
    for (const CasoFamilia &c : kFamilia)
        for (RIDOzLayoutRemessa layout : c.layouts) {
            SCOPED_TRACE(std::string(c.pasta) + (layout == c240 ? " c240" : " c400"));
            const Remessa r = remessaDo(c.tipo);
            ASSERT_NE(r, nullptr);
            QString erro, nenhum;
            const QByteArray nova = r(layout, false, &nenhum);
            const QByteArray depois = r(layout, true, &erro);
            EXPECT_TRUE(erro.contains(QStringLiteral("99999999999999")) || erro.contains(QStringLiteral("valor"))) << erro.toStdString();
            EXPECT_TRUE(erro.contains(QStringLiteral("20"))) << "names the title: " << erro.toStdString();
            EXPECT_FALSE(nova.isEmpty());
            EXPECT_EQ(depois, nova);
        }
}

TEST(FamiliaBradesco, RetornoComLeCedenteRetornoInformaOCedenteDoArquivo)
{
    int lidos = 0;
    for (const CasoFamilia &c : kFamilia) {
        const QDir dir(PastaFixture(QString::fromLatin1(c.pasta)));
        for (const QString &nome : dir.entryList({QStringLiteral("*.ret")})) {
            SCOPED_TRACE(std::string(c.pasta) + " " + nome.toStdString());
            const QByteArray bytes = LerBytes(dir.filePath(nome));
            // the same titles as a read of a beneficiary the file matches (where the shared one does)
            QuadroBradesco<cobNenhum> proprio;
            proprio.b.Banco().setTipoCobranca(c.tipo);
            configurarFamilia(proprio.b, c.tipo);
            const bool mesmo = LerRetornoDe(proprio.b, bytes).isEmpty();
            QuadroBradesco<cobNenhum> x;
            x.b.Banco().setTipoCobranca(c.tipo);
            configurarFamilia(x.b, c.tipo);
            // a beneficiary no fixture carries: what is reported and taken is the file's
            x.b.Cedente().setTipoInscricao(pFisica);
            x.b.Cedente().setCNPJCPF(QStringLiteral("52998224725"));
            x.b.Cedente().Nome = QStringLiteral("OUTRO CEDENTE");
            x.b.LeCedenteRetorno = true;
            ASSERT_EQ(LerRetornoDe(x.b, bytes), QString());
            EXPECT_GT(x.b.ListadeBoletos().Count(), 0);
            if (mesmo) {
                EXPECT_EQ(ResumoTitulos(x.b), ResumoTitulos(proprio.b));
            }
            const QString avisos = x.b.AvisosRetorno().join(u'\n');
            EXPECT_TRUE(avisos.contains(QStringLiteral("Cedente tomado do arquivo"))) << avisos.toStdString();
            EXPECT_NE(x.b.Cedente().Nome, QStringLiteral("OUTRO CEDENTE"));
            EXPECT_NE(VIRaUtil::OnlyNumber(x.b.Cedente().CNPJCPF()), QStringLiteral("52998224725"));
            EXPECT_TRUE(avisos.contains(x.b.Cedente().CNPJCPF())) << avisos.toStdString();
            ++lidos;
        }
    }
    EXPECT_GE(lidos, 16);
}

}  // namespace

namespace {

// Another bank's, agency's, account's, CNPJ's or code's file, each as its Part checks it: CNAB 400
// readers compare agency, account and the company code (Bradesco for Sicoob the CNPJ in place of
// the code), CNAB 240 readers the CNPJ (Unicred SC's, Unicred RS's reader, agency and code too); every
// file names its bank. A refused file hands over no title and leaves the beneficiary as it was.
TEST(FamiliaBradesco, RecusasDoCedenteEDoBancoDeCadaRetorno)
{
    const struct {
        const char *pasta, *arquivo;
        RIDOzTipoCobranca tipo;
        const char *recusados;  // B bank, A agency, C account, N CNPJ, K code
    } casos[] = {
        {"uniprime", "retorno240.ret", cobUniprime, "BN"},       {"uniprime", "retorno400.ret", cobUniprime, "BACK"},
        {"sisprime", "retorno240.ret", cobUniprimeNortePR, "BN"}, {"cresolscrs", "retorno240.ret", cobBancoCresolSCRS, "BN"},
        {"cresolscrs", "retorno400.ret", cobBancoCresolSCRS, "BACK"}, {"cresol", "retorno240.ret", cobBancoCresol, "BN"},
        {"cresol", "retorno400.ret", cobBancoCresol, "BACK"},     {"moneyplus", "retorno240.ret", cobMoneyPlus, "BN"},
        {"moneyplus", "retorno400.ret", cobMoneyPlus, "BACK"},    {"unicredsc", "retorno240.ret", cobUnicredSC, "BANK"},
        {"unicredsc", "retorno400.ret", cobUnicredSC, "BACK"},    {"alfa", "retorno400.ret", cobBancoAlfa, "BACK"},
        {"citibank", "retorno240.ret", cobCitiBank, "BN"},        {"btg", "retorno240.ret", cobBTGPactual, "BN"},
        {"bic", "retorno400.ret", cobBicBanco, "BACK"},           {"bradescosicoob", "retorno400.ret", cobBradescoSICOOB, "BACN"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.pasta) + " " + c.arquivo);
        const QByteArray bytes = LerBytes(CaminhoFixture(QString::fromLatin1(c.pasta), c.arquivo));
        const bool c240 = QByteArray(c.arquivo).contains("240");
        const std::pair<char, std::function<void(RIDOzBoleto &, QByteArray &)>> mudancas[] = {
            {'B', [c240](RIDOzBoleto &, QByteArray &b) { b = Trocar(b, 0, c240 ? 1 : 77, "341"); }},
            {'A', [](RIDOzBoleto &x, QByteArray &) { x.Cedente().setAgencia(QStringLiteral("4321")); }},
            {'C', [](RIDOzBoleto &x, QByteArray &) { x.Cedente().setConta(QStringLiteral("54321")); }},
            {'N', [](RIDOzBoleto &x, QByteArray &) { x.Cedente().setCNPJCPF(QStringLiteral("11444777000161")); }},
            {'K', [](RIDOzBoleto &x, QByteArray &) { x.Cedente().CodigoCedente = x.Cedente().Convenio = QStringLiteral("111111"); }},
        };
        for (const auto &[letra, mudar] : mudancas) {
            QuadroBradesco<cobNenhum> x;
            x.b.Banco().setTipoCobranca(c.tipo);
            configurarFamilia(x.b, c.tipo);
            QByteArray arquivo = bytes;
            mudar(x.b, arquivo);
            const QString antes = x.b.Cedente().Agencia() + x.b.Cedente().Conta() + x.b.Cedente().CNPJCPF() + x.b.Cedente().CodigoCedente;
            const QString erro = LerRetornoDe(x.b, arquivo);
            const bool recusa = QByteArray(c.recusados).contains(letra);
            EXPECT_EQ(!erro.isEmpty(), recusa) << letra << ": " << erro.toStdString();
            if (!recusa) continue;
            EXPECT_EQ(x.b.ListadeBoletos().Count(), 0) << letra;
            EXPECT_EQ(x.b.Cedente().Agencia() + x.b.Cedente().Conta() + x.b.Cedente().CNPJCPF() + x.b.Cedente().CodigoCedente, antes) << letra;
        }
    }
}

}  // namespace
