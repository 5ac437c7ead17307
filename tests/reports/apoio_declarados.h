#pragma once
// What the tests of the declared reports share: the program's connection with the generated sales
// (seed 48, 300 sales from 01/01/2026) and the small fixture of the mended faults (June and July
// 2025), the money of the page model read back as exact decimals, and the sums proven against it.

#include "platform/acesso/controle_acesso.h"
#include "reports/declaracao.h"
#include "reports/estoque/declaracoes_estoque.h"
#include "finance/reports/declaracoes_financeiro.h"
#include "reports/movimento/declaracoes_movimento.h"
#include "reports/oficina/declaracoes_oficina.h"
#include "reports/vendas/declaracoes_vendas.h"

#include "platform/decimal.h"
#include "platform/report/mascara.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/vendas/gerador_vendas.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

// Amounts in a failure message as their decimal text.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString(4).toStdString(); }

namespace apoio_declarados {

inline const QString kMaliciosoDeclarados = QStringLiteral("O'Brien; DROP TABLE vendas1 --");

inline QSqlDatabase bancoDeclarados()
{
    const QString nome = QStringLiteral("declarados");
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    return qvrtest::openConnection(nome);
}

inline void executar(const QString& sql, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(sql, p, bancoDeclarados()); }

// The fixture's items: sale, product, qtd, unit price, discount, total, cost, returned, reversed.
inline void inserirItem(int numero, int produto, const char* qtd, const char* un, const char* desconto, const char* total,
                        const char* custo, const char* devolvido = "N", const char* estornado = "N")
{
    executar(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, qtd, valor_un, desconto, valor_total, custo_un, "
                            "devolvido, estornado, cfop) VALUES (:n, :p, :np, 'UN', :q, :u, :d, :t, :c, :dv, :es, 5102)"),
             {{":n", numero}, {":p", produto}, {":np", QStringLiteral("FIXTURE %1").arg(produto)}, {":q", QString::fromLatin1(qtd)},
              {":u", QString::fromLatin1(un)}, {":d", QString::fromLatin1(desconto)}, {":t", QString::fromLatin1(total)},
              {":c", QString::fromLatin1(custo)}, {":dv", QString::fromLatin1(devolvido)}, {":es", QString::fromLatin1(estornado)}});
}

inline void inserirVenda(int numero, const QDate& emissao, const char* np, const char* lancado, const char* total, bool cancelada = false,
                         int cliente = 901, int vendedor = 901)
{
    executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                            "sub_total, desconto, total, dinheiro, troco, lancado, xml_cancelado) "
                            "VALUES (:n, :e, 'V', :np, :c, (SELECT nome FROM clientes WHERE codigo = :c), :v, 'FIXTURE VENDEDOR', "
                            ":t, 0, :t, :t, 0, :l, :x)"),
             {{":n", numero}, {":e", emissao}, {":np", QString::fromLatin1(np)}, {":c", cliente}, {":v", vendedor},
              {":t", QString::fromLatin1(total)}, {":l", QString::fromLatin1(lancado)},
              {":x", cancelada ? QVariant(QStringLiteral("<cancelado/>")) : QVariant(QMetaType(QMetaType::QString))}});
}

inline void prepararDeclarados()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    relatorios_vendas::RegistrarDeclaracoesVendas();
    relatorios_oficina::RegistrarDeclaracoesOficina();
    relatorios_financeiro::RegistrarDeclaracoesFinanceiro();
    relatorios_estoque::RegistrarDeclaracoesEstoque();
    relatorios_movimento::RegistrarDeclaracoesMovimento();
    QSqlDatabase db = bancoDeclarados();
    executar(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM caimov1; DELETE FROM clientes; DELETE FROM vendedores; "
                            "DELETE FROM produtos"));
    qvrtest::gerarVendas(db);
    // the access control's users (made at the first login; the products sold by user read them)
    platform::ControleAcesso::CriarTabelas(db);
    // the fixture: one row per mended fault
    executar(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (901, :n)"), {{":n", kMaliciosoDeclarados}});
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (901, 'FIXTURE VENDEDOR')"));
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, preco_vista, estoque) VALUES "
                            "(9001, 'FIXTURE 9001', 'UN', 4, 10, 100), (9002, 'FIXTURE 9002', 'UN', 2, 5, 10), "
                            "(9003, 'FIXTURE 9003', 'UN', 3, 7, 10), (9004, 'FIXTURE 9004', 'UN', 50, 100, 1)"));
    const QDate dia(2025, 6, 10);
    inserirVenda(900001, dia, "P", "S", "40.00");                 // 3 x 10,00 less 2,00, a returned and a reversed item
    inserirItem(900001, 9001, "3", "10", "2.00", "28.00", "4");
    inserirItem(900001, 9002, "1", "5", "0", "5.00", "2", "S");
    inserirItem(900001, 9003, "1", "7", "0", "7.00", "3", "N", "S");
    inserirVenda(900002, dia, "N", "S", "50.00");                 // NFC-e
    inserirItem(900002, 9001, "5", "10", "0", "50.00", "4");
    inserirVenda(900003, dia.addDays(1), "S", "S", "20.00");      // SAT
    inserirItem(900003, 9001, "2", "10", "0", "20.00", "4");
    inserirVenda(900004, dia.addDays(1), "S", "S", "40.00", true);  // cancelled coupon
    inserirItem(900004, 9001, "4", "10", "0", "40.00", "4");
    inserirVenda(900005, dia.addDays(2), "P", "N", "100.00");    // never posted
    inserirItem(900005, 9004, "1", "100", "0", "100.00", "50");
    // the average ticket: 10, 20 and 30 posted, 1000 not
    const QDate ticket(2025, 7, 1);
    inserirVenda(900011, ticket, "P", "S", "10.00");
    inserirVenda(900012, ticket, "P", "S", "20.00");
    inserirVenda(900013, ticket, "P", "S", "30.00");
    inserirVenda(900014, ticket, "P", "N", "1000.00");
    // the curve: one customer under two names, a line of quantity 0, a receipt with an empty amount
    const QDate curva(2025, 8, 1);
    executar(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (902, 'FIXTURE CURVA')"));
    inserirVenda(900021, curva, "P", "S", "60.00", false, 902);
    inserirVenda(900022, curva, "P", "S", "40.00", false, 902);
    executar(QStringLiteral("UPDATE vendas1 SET nome_cliente = 'OUTRO NOME' WHERE numero = 900022"));
    inserirItem(900021, 9001, "6", "10", "0", "60.00", "4");
    inserirItem(900022, 9002, "0", "5", "0", "0.00", "2");
    inserirItem(900022, 9003, "4", "10", "0", "40.00", "3");
    executar(QStringLiteral("INSERT INTO caimov1 (numero, data, operacao, codigo_cliente, nome_cliente, total, dinheiro, cheque_bom, "
                            "cheque_pre, cartao, troco, estornado) VALUES (1, :d, 'R', 902, 'FIXTURE CURVA', 30, 30, NULL, 0, 0, 0, 'N')"),
             {{":d", curva}});
}

// The store of the sheets' title cells.
class LojaPlanilha : public relatorios::ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        if (nome == QLatin1String("emitente_nomefantasia")) return QStringLiteral("LOJA PLANILHA");
        if (nome == QLatin1String("emitente_telefone")) return QStringLiteral("(19) 3333-4444");
        if (nome == QLatin1String("emitente_cidade")) return QStringLiteral("CAMPINAS");
        if (nome == QLatin1String("emitente_uf")) return QStringLiteral("SP");
        return {};
    }
};

// The file the user chooses for a sheet (the name suggested kept) and the files opened after.
class AreaPlanilha : public relatorios::Area {
public:
    QString arquivo, sugerido;
    QStringList abertos;
    QString salvarComo(const QString&, const QString& nome, const QString&) override
    {
        sugerido = nome;
        return arquivo;
    }
    void abrir(const QString& a) override { abertos << a; }
};

// The places of the state and city lists: two states of their own (ZY, ZZ) and their cities.
inline void inserirCidadesDeclarados()
{
    executar(QStringLiteral("DELETE FROM cidades WHERE sigla_estado IN ('ZZ', 'ZY')"));
    executar(QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                            "(98, 'ZY', 'TESTE Y', '9800001', 'OUTRA'), (99, 'ZZ', 'TESTE Z', '9900001', 'CIDADE'), "
                            "(99, 'ZZ', 'TESTE Z', '9900002', 'ANTES')"));
}

// "1.234,56", "R$ -1.234,56", "(1,00)" as an exact decimal.
inline Decimal numeroImpresso(QString t)
{
    t.remove(QStringLiteral("R$")).remove(QStringLiteral("Média:")).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    bool negativo = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2);
    }
    bool ok = false;
    Decimal d = Decimal::fromString(t, &ok);
    EXPECT_TRUE(ok) << t.toStdString();
    return negativo ? -d : d;
}

inline Decimal decimalSQL(const QString& sql, const funcoes::Parametros& p = {})
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT CAST(COALESCE((%1), 0) AS TEXT)").arg(sql), p, bancoDeclarados());
    return Decimal::fromString(v.toString());
}

struct SomasImpressas {
    Decimal detalhes;             // every detail value printed
    std::optional<Decimal> total; // the body footer
    int gruposConferidos = 0;
    std::vector<Decimal> grupos;  // each group footer printed
};

// Walks the pages: the detail values of the column summed, each group footer compared with the
// details since the previous one (unless `conferirGrupos` is false: a column whose figures carry
// fractions of a cent sums them whole, not as printed), the body footer read.
inline SomasImpressas somasDaColuna(const report::Documento& doc, int coluna, bool conferirGrupos = true)
{
    SomasImpressas s;
    Decimal grupo;
    const QString det = QStringLiteral("col%1").arg(coluna), rodGrupo = QStringLiteral("grupo_col%1").arg(coluna),
                  tot = QStringLiteral("total_col%1").arg(coluna);
    for (const report::PaginaModelo& p : doc.paginas)
        for (const report::Primitiva& pr : p.itens) {
            if (pr.tipo != report::TipoPrimitiva::Texto) continue;
            if (pr.item == det) {
                const Decimal v = numeroImpresso(pr.texto);
                s.detalhes += v;
                grupo += v;
            } else if (pr.item == rodGrupo) {
                s.grupos.push_back(numeroImpresso(pr.texto));
                if (conferirGrupos) EXPECT_EQ(numeroImpresso(pr.texto), grupo) << "rodapé de grupo da coluna " << coluna;
                grupo = Decimal();
                ++s.gruposConferidos;
            } else if (pr.item == tot) {
                s.total = numeroImpresso(pr.texto);
            }
        }
    return s;
}

// Runs a declaration with the defaults of `hoje` and the values given.
inline relatorios::Execucao rodarDeclarado(const QString& classe, const QString& de, const QString& ate,
                                           const QMap<QString, QString>& filtros = {}, const QDate& hoje = QDate(2026, 3, 1),
                                           relatorios::LeituraLinhas leitura = relatorios::LeituraLinhas::Inteira)
{
    prepararDeclarados();
    const relatorios::Declaracao* d = relatorios::Declaracoes().achar(classe);
    EXPECT_TRUE(d) << classe.toStdString();
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, hoje);
    v.de = de;
    v.ate = ate;
    for (auto it = filtros.begin(); it != filtros.end(); ++it) v.valores[it.key()] = it.value();
    return relatorios::executarDeclaracao(*d, bancoDeclarados(), v, leitura);
}

// The page model of a run, printed at a fixed time.
inline report::Documento paginasDeclaradas(const relatorios::Execucao& e)
{
    auto r = relatorios::montarRelatorio(e, QStringLiteral("Loja Teste"));
    r->relogio = [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); };
    return report::gerar(*r);
}

inline int colunaDe(const relatorios::VarianteDecl& v, const QString& campo)
{
    for (int i = 0; i < int(v.colunas.size()); ++i)
        if (v.colunas[size_t(i)].expressao == campo) return i;
    ADD_FAILURE() << "sem coluna " << campo.toStdString();
    return -1;
}

}  // namespace apoio_declarados
