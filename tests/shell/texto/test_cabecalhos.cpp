// The company and customer header texts of the slips: each part with its separator only after
// text, the name block left out on request, the consumer without a header.
#include "shell/informacoes_cabecalho.h"

#include <gtest/gtest.h>

namespace {

using UFuncoesGerais::ClienteCabecalho;
using UFuncoesGerais::EmpresaCabecalho;

TEST(CabecalhosDosImpressos, EmpresaECliente)
{
    EmpresaCabecalho e;
    e.razaoSocial = QStringLiteral("MERCADO BOM");
    e.cnpj = QStringLiteral("12345678000195");
    e.ie = QStringLiteral("111");
    e.logradouro = QStringLiteral("RUA A");
    e.numero = QStringLiteral("10");
    e.uf = QStringLiteral("SP");
    e.email = QStringLiteral("a@b.com");
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesEmpresa(e, false),
              QStringLiteral("MERCADO BOM\rCNPJ: 12345678000195     IE: 111\rRUA A, 10 - SP\ra@b.com"));
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesEmpresa(e, true), QStringLiteral("RUA A, 10 - SP\ra@b.com"));
    e.pessoa = QStringLiteral("F");
    EXPECT_TRUE(UFuncoesGerais::MontaInformacoesEmpresa(e, false).contains(QStringLiteral("\rCPF: 12345678000195")));
    // neither document nor name: the address and contact lines only
    EmpresaCabecalho s;
    s.bairro = QStringLiteral("CENTRO");
    s.cidade = QStringLiteral("CAMPINAS");
    s.telefone = QStringLiteral("1933");
    s.celular = QStringLiteral("1999");
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesEmpresa(s, false), QStringLiteral("CENTRO, CAMPINAS\r1933, 1999"));

    ClienteCabecalho c;
    c.codigo = 7;
    c.nome = QStringLiteral("JOSE");
    c.endereco = QStringLiteral("RUA B");
    c.estado = QStringLiteral("MG");
    c.cep = QStringLiteral("30000000");
    c.celular = QStringLiteral("3199");
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesCliente(c), QStringLiteral("RUA B - MG, 30000000\r3199"));
    c.nome = QStringLiteral("CONSUMIDOR");
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesCliente(c), QString());
    c.nome = QStringLiteral("JOSE");
    c.codigo = 0;
    EXPECT_EQ(UFuncoesGerais::MontaInformacoesCliente(c), QString());
}

} // namespace
