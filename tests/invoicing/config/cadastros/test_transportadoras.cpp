// The carrier's person toggles and its company look-up, the nature's search on leaving the field.
#include "apoio.h"

#include "invoicing/config/cadastros/cadastros_fiscais.h"
#include "registries/consulta.h"
#include "registries/controlador.h"

using registries::ControladorRegistro;

namespace {

// Drives the carrier and operation-nature registers through a ControladorRegistro on the fixture's
// database, with no window involved. Each case opens the register and starts a new record before
// setting values, then checks the controller's state, the stored row or the search result. The
// company look-up is answered by the fixture's shell, whose canned reply the test sets or clears,
// so the path from reply to form fields runs without an outside service.
class TransportadoraFiscal : public apoio::Base {};

// The look-up's reply under its own keys, such as municipio and uf, which DadosTransportadora has
// to rename. It carries no cnpj or inscricao.
QVariantMap empresaCanned()
{
    return {{QStringLiteral("nome"), QStringLiteral("TRANSPORTES RAPIDOS LTDA")},
            {QStringLiteral("fantasia"), QStringLiteral("RAPIDOS")},
            {QStringLiteral("endereco"), QStringLiteral("RUA DAS CARGAS")},
            {QStringLiteral("numero"), QStringLiteral("120")},
            {QStringLiteral("complemento"), QStringLiteral("GALPAO 2")},
            {QStringLiteral("bairro"), QStringLiteral("CENTRO")},
            {QStringLiteral("cep"), QStringLiteral("01001-000")},
            {QStringLiteral("municipio"), QStringLiteral("SAO PAULO")},
            {QStringLiteral("uf"), QStringLiteral("SP")},
            {QStringLiteral("telefone"), QStringLiteral("(11)3333-4444")},
            {QStringLiteral("email"), QStringLiteral("CONTATO@RAPIDOS.COM.BR")}};
}

}  // namespace

TEST_F(TransportadoraFiscal, PersonTypeTogglesTheDocuments)
{
    ControladorRegistro c(fiscalconfig::CadastroTransportadora(), db());
    c.Abrir();
    EXPECT_EQ(c.Mascara(QStringLiteral("cnpj")), registries::kMascaraCNPJ);
    c.Incluir();
    // A new carrier starts as a person, so the CPF is open and the CNPJ closed until pessoa
    // changes.
    EXPECT_EQ(c.Texto(QStringLiteral("pessoa")), QStringLiteral("F"));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("nome"));
    EXPECT_TRUE(c.Habilitado(QStringLiteral("cpf")));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("cnpj")));
    c.SetValor(QStringLiteral("nome"), QStringLiteral("JOAO CARRETO"));
    c.SetValor(QStringLiteral("cpf"), QStringLiteral("123.456.789-09"));
    c.SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    // Switching to J empties the CPF typed just before, so a company is not saved with a person's
    // document.
    EXPECT_TRUE(c.Texto(QStringLiteral("cpf")).isEmpty());
    for (const char* col : {"cnpj", "inscricao"}) EXPECT_TRUE(c.Habilitado(QString::fromLatin1(col))) << col;
    for (const char* col : {"rg", "cpf"}) EXPECT_FALSE(c.Habilitado(QString::fromLatin1(col))) << col;
    c.SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    c.SetValor(QStringLiteral("inscricao"), QStringLiteral("123456"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();

    // an existing company switched to a person during a change loses its CNPJ and registration
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("pessoa"), QStringLiteral("F"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    const QVariant codigo = c.Valor(QStringLiteral("codigo"));
    // Read back from the table, not the controller, so the check covers what was stored and not
    // only what the form shows.
    const auto linha = registries::LerLinhas({QStringLiteral("select * from transportadoras where codigo = :c"), {{QStringLiteral(":c"), codigo}}}, db()).first();
    // The documents dropped by the switch are expected as NULL, not as empty strings.
    EXPECT_TRUE(linha.value(QStringLiteral("cnpj")).isNull());
    EXPECT_TRUE(linha.value(QStringLiteral("inscricao")).isNull());
    EXPECT_EQ(linha.value(QStringLiteral("pessoa")).toString(), QStringLiteral("F"));
}

TEST_F(TransportadoraFiscal, CompanyLookUpFillsTheCarrier)
{
    // The mapping joins fields: nome and fantasia become "TRANSPORTES RAPIDOS LTDA/RAPIDOS",
    // endereco and numero become "RUA DAS CARGAS, 120". Municipio and uf come out as cidade and
    // estado.
    const QVariantMap dados = fiscalconfig::DadosTransportadora(empresaCanned());
    EXPECT_EQ(dados.value(QStringLiteral("nome")).toString(), QStringLiteral("TRANSPORTES RAPIDOS LTDA/RAPIDOS"));
    EXPECT_EQ(dados.value(QStringLiteral("endereco")).toString(), QStringLiteral("RUA DAS CARGAS, 120"));
    EXPECT_EQ(dados.value(QStringLiteral("cidade")).toString(), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(dados.value(QStringLiteral("estado")).toString(), QStringLiteral("SP"));
    // The keys must be absent, not blank, so that applying the reply has nothing to write over the
    // CNPJ already typed.
    EXPECT_FALSE(dados.contains(QStringLiteral("cnpj")));
    EXPECT_FALSE(dados.contains(QStringLiteral("inscricao")));

    ControladorRegistro c(fiscalconfig::CadastroTransportadora(), db());
    c.Abrir();
    c.Incluir();
    EXPECT_FALSE(fiscalconfig::ConsultarTransportadora(c));  // a person has no company look-up
    c.SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    c.SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    // With no canned reply the shell acts as a user who gave up the look-up.
    shell->publica.reset();
    EXPECT_FALSE(fiscalconfig::ConsultarTransportadora(c));  // abandoned: nothing changes
    EXPECT_TRUE(c.Texto(QStringLiteral("nome")).isEmpty());
    shell->publica = empresaCanned();
    ASSERT_TRUE(fiscalconfig::ConsultarTransportadora(c));
    // The CNPJ reaches the shell with its punctuation, as typed in the form.
    EXPECT_EQ(shell->chamadas.last(), QStringLiteral("ConsultaPublica:1:11.222.333/0001-81"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("TRANSPORTES RAPIDOS LTDA/RAPIDOS"));
    EXPECT_EQ(c.Texto(QStringLiteral("bairro")), QStringLiteral("CENTRO"));
    EXPECT_EQ(c.Texto(QStringLiteral("email")), QStringLiteral("CONTATO@RAPIDOS.COM.BR"));
    EXPECT_EQ(c.Texto(QStringLiteral("cnpj")), QStringLiteral("11.222.333/0001-81"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
}

TEST_F(TransportadoraFiscal, NaturesAreSearchedOnLeavingTheField)
{
    const auto d = fiscalconfig::CadastroNaturezaOperacao();
    EXPECT_TRUE(d.pesquisaAoSair);
    // The title is compared exactly, including the two spaces after "De".
    EXPECT_EQ(d.titulo, QStringLiteral("Cadastro De  Natureza de Operação"));
    ControladorRegistro c(d, db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("VENDA DE MERCADORIA"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    // The search gets only the start of the name, "VENDA DE", and must still find "VENDA DE
    // MERCADORIA". OpcaoDaColuna supplies the search option that belongs to the column.
    ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("nome")), QStringLiteral("VENDA DE")));
    EXPECT_GE(c.Linhas(), 1);
    EXPECT_EQ(c.Linha(0).value(QStringLiteral("nome")).toString(), QStringLiteral("VENDA DE MERCADORIA"));
}
