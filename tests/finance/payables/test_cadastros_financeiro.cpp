// The bank registries on a real database: entries saved through the registry walk the account's
// ledger from the earliest date they touch (a back-dated one moves every later balance, two on one
// day follow their settlement times), a delete only marks the entry and walks the ledger without it,
// an entry of a payment is read-only, and an account or a payment form is kept while something uses it.
#include "finance/payables/cadastros_financeiro.h"
#include "banking/core/banco.h"
#include "banking/core/modelo/enums.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace CadastrosFinanceiro;
using registries::ControladorRegistro;

namespace {

// Drives registry declarations through a controller (open, find or include, set values, save or
// delete) and then reads the stored rows back with plain SQL. The database cases share one
// connection and a fixture that resets the tables, seeds account 1 with 1000 and fixes the
// business clock. Entries go in through the fixture's helpers when the ledger has to be walked,
// and by direct SQL when a case needs a state of its own, such as a link to a payment. Refusals
// are checked three ways: the text shown, the return value and what the tables still hold. The
// case on bank names reads only the declaration and needs no fixture.
QSqlDatabase conexaoCadFin()
{
    // Opened on the first call and kept for the whole run. Copies of a QSqlDatabase share one
    // connection, so the helpers and the controllers work in the same session.
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cadastros_financeiro"));
    return db;
}

// A NULL result comes back as an empty string. The queries cast amounts to text in SQL, so
// comparisons see the stored decimals, as in "1150.00", and no floating point is involved.
QString textoCadFin(const QString& sql) { return funcoes::ValorSQL(sql, {}, conexaoCadFin()).toString(); }

// Every entry of the account in key order: "valor:anterior>contabil".
QString razaoCadFin()
{
    // There is no filter on excluido, so entries marked as deleted would appear here too. Key
    // order is the order of typing, which is why a back-dated entry shows last although its
    // balances come first. An entry with a NULL balance would drop out of the text, since || gives
    // NULL and string_agg skips it.
    return textoCadFin(QStringLiteral("SELECT string_agg(valor::text || ':' || saldo_anterior::text || '>' || "
                                      "saldo_contabil::text, ' ' ORDER BY codigo) FROM lancamentos_banco WHERE "
                                      "codigo_conta = 1"));
}
QString saldoCadFin() { return textoCadFin(QStringLiteral("SELECT saldo_atual::text FROM contas WHERE codigo = 1")); }

}  // namespace

// The clock calls back into the fixture, so a case changes the time of its next save just by
// assigning hora.
class CadastrosFinanceiroTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows that name an account or a payment form are deleted before contas and
        // tipoformapagmento. Account 1 is inserted with an explicit key because the helpers and
        // queries name it by that number.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; DELETE FROM "
                                           "pagamentos2; DELETE FROM pagamentos1; DELETE FROM despesasfixas; DELETE FROM "
                                           "contas; DELETE FROM tipoformapagmento; "
                                           "INSERT INTO contas (codigo, nome_conta, saldo_incial, saldo_atual) VALUES (1, "
                                           "'CONTA MOVIMENTO', 1000, 1000)"),
                            conexaoCadFin());
        hora = QTime(9, 0);
        // The lambda holds this and reads hora at the moment of the call, not at the moment it is
        // set.
        DefinirRelogio([this] { return QDateTime(QDate(2026, 4, 15), hora); });
    }
    // The clock must be dropped here: its lambda points to a fixture that is destroyed after the
    // test.
    void TearDown() override { DefinirRelogio(nullptr); }

    // An entry typed and saved as the window does: its key.
    int lancar(const char* tipo, const char* valor, bool baixa, const QDate& data)
    {
        // The helper returns a value, so it uses EXPECT: the ASSERT macros of GoogleTest return
        // from the function and compile only where it is void.
        ControladorRegistro c(LancamentoBanco(), conexaoCadFin());
        c.Abrir();
        EXPECT_TRUE(c.Incluir());
        // Setting the account's code also fills in nome_conta, which the next check reads before
        // anything is saved.
        c.SetValor(QStringLiteral("codigo_conta"), 1);
        EXPECT_EQ(c.Valor(QStringLiteral("nome_conta")).toString(), QStringLiteral("CONTA MOVIMENTO"));
        c.SetValor(QStringLiteral("data"), data);
        c.SetValor(QStringLiteral("data_cheque"), data);
        c.SetValor(QStringLiteral("debito_credito"), QString::fromLatin1(tipo));
        c.SetValor(QStringLiteral("valor"), QString::fromLatin1(valor));
        c.SetValor(QStringLiteral("baixa"), baixa ? QStringLiteral("S") : QStringLiteral("N"));
        c.SetValor(QStringLiteral("historico"), QStringLiteral("MOVIMENTO"));
        // The text after << is evaluated only when the check fails, so last() is not called after
        // a save that raised no box.
        EXPECT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
        return c.Valor(QStringLiteral("codigo")).toInt();
    }

    bool excluir(int codigo)
    {
        ControladorRegistro c(LancamentoBanco(), conexaoCadFin());
        c.Abrir();
        EXPECT_TRUE(c.Pesquisar(0, QString::number(codigo)));
        // The yes is queued before the call because the box is answered while Excluir is still
        // running.
        caixas.answer(true);
        return c.Excluir();
    }

    // A new one for each test, so neither boxes shown nor answers left unused reach the next case.
    platform::ScriptedMessageBox caixas;
    QTime hora;
};

TEST_F(CadastrosFinanceiroTeste, RazaoCaminhaDaPrimeiraDataTocada)
{
    const QDate d(2026, 4, 1);
    const int credito = lancar("C", "200", true, d);
    lancar("D", "50", true, d.addDays(1));
    lancar("D", "30", false, d.addDays(2));
    // The third entry is not settled (baixa N), so it carries 1150 through unchanged: 1000 + 200 =
    // 1200, 1200 - 50 = 1150, then 1150 again.
    EXPECT_EQ(razaoCadFin(), QStringLiteral("200.00:1000.00>1200.00 50.00:1200.00>1150.00 30.00:1150.00>1150.00"));
    EXPECT_EQ(saldoCadFin(), QStringLiteral("1150.00"));
    // Back-dated: every later balance rises.
    const int antigo = lancar("C", "100", true, d.addDays(-5));
    // The new credit starts from the opening 1000 and ends at 1100; the 200 then goes from 1100 to
    // 1300 and the 50 from 1300 to 1250.
    EXPECT_EQ(razaoCadFin(), QStringLiteral("200.00:1100.00>1300.00 50.00:1300.00>1250.00 30.00:1250.00>1250.00 "
                                            "100.00:1000.00>1100.00"));
    EXPECT_EQ(saldoCadFin(), QStringLiteral("1250.00"));
    // Deleted: marked, still listed, the ledger walked without it.
    EXPECT_FALSE(excluir(credito));
    EXPECT_EQ(caixas.last().text, kLancamentoExcluido);
    EXPECT_EQ(textoCadFin(QStringLiteral("SELECT count(*) FROM lancamentos_banco WHERE excluido")), QStringLiteral("1"));
    EXPECT_EQ(saldoCadFin(), QStringLiteral("1050.00"));
    // Excluir returns false both times, for the delete that marked the entry and for this refused
    // one, so only the box's text tells them apart.
    EXPECT_FALSE(excluir(credito));
    EXPECT_EQ(caixas.last().text, kExcluirExcluido);
    excluir(antigo);
    // With both credits marked, the debit of 50 starts again from the opening balance: 1000 - 50 =
    // 950.
    EXPECT_EQ(textoCadFin(QStringLiteral("SELECT saldo_anterior::text || '>' || saldo_contabil::text FROM "
                                         "lancamentos_banco WHERE valor = 50")),
              QStringLiteral("1000.00>950.00"));
    EXPECT_EQ(saldoCadFin(), QStringLiteral("950.00"));
}

TEST_F(CadastrosFinanceiroTeste, MesmoDiaNaOrdemDaBaixa)
{
    const QDate d(2026, 4, 10);
    // The afternoon entry is typed first, so key order and settlement order disagree and a walk by
    // key would give other balances.
    hora = QTime(15, 0);
    const int tarde = lancar("D", "40", true, d);
    hora = QTime(10, 0);
    const int manha = lancar("C", "300", true, d);
    // Guards the premise of the case: without the lower key on the later settlement, the next
    // check would prove nothing about the order.
    ASSERT_LT(tarde, manha);
    // The morning credit is walked first, 1000 to 1300, and the afternoon debit follows, 1300 to
    // 1260, although the debit is listed first by key.
    EXPECT_EQ(razaoCadFin(), QStringLiteral("40.00:1300.00>1260.00 300.00:1000.00>1300.00"));
    EXPECT_EQ(saldoCadFin(), QStringLiteral("1260.00"));
}

TEST_F(CadastrosFinanceiroTeste, LancamentoDePagamentoSoLeituraEUsosRecusamExclusao)
{
    // Entry 500 is tied to payment 9 by lancamento_pagamento. Written by SQL, it does not go
    // through the registry, so the account's balance stays at 1000 until something walks the
    // ledger.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagamentos1 (lancamento, data, total) VALUES (9, '2026-04-15', 10); "
                                       "INSERT INTO lancamentos_banco (codigo, codigo_conta, nome_conta, data, data_cheque, "
                                       "baixa, valor, debito_credito, lancamento_pagamento) VALUES (500, 1, 'CONTA "
                                       "MOVIMENTO', '2026-04-15', '2026-04-15', 'S', 10, 'D', 9); "
                                       "INSERT INTO tipoformapagmento (codigo, descricao) VALUES (3, 'BOLETO')"),
                        conexaoCadFin());
    ControladorRegistro e(LancamentoBanco(), conexaoCadFin());
    e.Abrir();
    ASSERT_TRUE(e.Pesquisar(0, QStringLiteral("500")));
    EXPECT_FALSE(e.Alterar());
    EXPECT_EQ(caixas.last().text, kAlterarVinculado);
    EXPECT_FALSE(excluir(500));
    EXPECT_EQ(caixas.last().text, kExcluirVinculado);

    ControladorRegistro c(CadastroContas(), conexaoCadFin());
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QStringLiteral("1")));
    caixas.answer(true);
    EXPECT_FALSE(c.Excluir());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("lançamentos bancários"))) << caixas.last().text.toStdString();
    // The refused delete of the account must leave its entry in place as well.
    EXPECT_EQ(textoCadFin(QStringLiteral("SELECT count(*) FROM lancamentos_banco")), QStringLiteral("1"));
    // A new opening balance walks the ledger.
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("saldo_incial"), QStringLiteral("2000"));
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    // The walk starts at the new opening balance and takes in the entry inserted by SQL: 2000 - 10
    // = 1990.
    EXPECT_EQ(saldoCadFin(), QStringLiteral("1990.00"));
    EXPECT_EQ(razaoCadFin(), QStringLiteral("10.00:2000.00>1990.00"));

    // SetUp does not clear fornecedores or despesas, so these rows may remain from an earlier run,
    // hence ON CONFLICT. The fixed expense uses payment form 3, which is what must block the
    // delete below.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (7, 'SOL') ON CONFLICT DO NOTHING; "
                                       "INSERT INTO despesas (codigo, nome) VALUES (40, 'ALUGUEL') ON CONFLICT DO NOTHING; "
                                       "INSERT INTO despesasfixas (codigo_fornecedor, codigo_despesa, codigo_formapagto) "
                                       "VALUES (7, 40, 3)"),
                        conexaoCadFin());
    ControladorRegistro f(CadastroTipoFormaPagamento(), conexaoCadFin());
    f.Abrir();
    ASSERT_TRUE(f.Pesquisar(0, QStringLiteral("3")));
    caixas.answer(true);
    EXPECT_FALSE(f.Excluir());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("despesas fixas"))) << caixas.last().text.toStdString();
    EXPECT_EQ(textoCadFin(QStringLiteral("SELECT count(*) FROM despesasfixas")), QStringLiteral("1"));
}

// A save takes the accounts' lock before it writes the entry's row, as a payment does (accounts
// first): the hook runs in the save's transaction and another station cannot take the account meanwhile.
// The account's bank box suggests every bank whose slips and files are built, each name leading back
// to its bank (the newer correspondents among them), and no bank the program cannot serve.
TEST(CadastroContasBancos, SugereTodoBancoConstruido)
{
    // The declaration is kept in a local because campo is an iterator into its campos and must not
    // outlive it.
    const registries::RegistroDeclaracao d = CadastroContas();
    const auto campo = std::find_if(d.campos.cbegin(), d.campos.cend(), [](const registries::CampoDeclarado& c) { return c.coluna == QLatin1String("nome_banco"); });
    ASSERT_NE(campo, d.campos.cend());
    QStringList sugeridos;
    for (const registries::Escolha& e : campo->escolhas) sugeridos << e.texto;
    // The comparison covers order as well as content.
    EXPECT_EQ(sugeridos, NomesBancosConstruidos());
    EXPECT_GT(sugeridos.size(), 40);
    // Both lists above come from the program and could lose the same bank together; these names
    // are written out so that such a loss fails.
    for (const char* nome : {"Banco Do Brasil", "Caixa Sicob", "Bradesco SICOOB", "Daycoval", "Banestes", "Banco Pine",
                             "BS2", "Banco C6", "Banco Sofisa Itau", "Banco ABC Brasil", "Credi SIS"})
        EXPECT_TRUE(sugeridos.contains(QString::fromLatin1(nome))) << nome;
    for (const QString& s : sugeridos) {
        // The member's name is "cob" plus the bank's name without spaces: "Banco Do Brasil" gives
        // "cobBancoDoBrasil". A suggestion whose name leads to no member above 0 fails.
        QString membro = QStringLiteral("cob") + s;
        membro.remove(u' ');
        EXPECT_GT(MembroPorNome<RIDOzTipoCobranca>(membro), 0) << s.toStdString();
    }
}

// A new account offers the company's name and CNPJ, its person type following the document.
TEST_F(CadastrosFinanceiroTeste, ContaNovaOfereceNomeECnpjDaEmpresa)
{
    // Account 1 was inserted with its key spelled out, which does not advance a PostgreSQL
    // sequence. After setval to 100, the next key drawn from it is 101, clear of that row.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota; INSERT INTO parametros_nota (estacao, "
                                       "emitente_razaosocial, emitente_cnpj) VALUES (1, 'PADARIA SAO JOAO LTDA', "
                                       "'11.222.333/0001-81'); SELECT setval(pg_get_serial_sequence('contas', 'codigo'), 100)"),
                        conexaoCadFin());
    ControladorRegistro c(CadastroContas(), conexaoCadFin());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.Valor(QStringLiteral("nome_conta")).toString(), QStringLiteral("PADARIA SAO JOAO LTDA"));
    EXPECT_EQ(c.Valor(QStringLiteral("cpf_cnpj")).toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Valor(QStringLiteral("pessoa")).toString(), QStringLiteral("J"));
    // a CPF typed over it makes it a person's account
    c.SetValor(QStringLiteral("cpf_cnpj"), QStringLiteral("123.456.789-09"));
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    // Read from the table after the save: pessoa has gone from J to F with nobody setting it, only
    // the document having changed.
    EXPECT_EQ(textoCadFin(QStringLiteral("SELECT pessoa || '|' || cpf_cnpj FROM contas WHERE nome_conta = 'PADARIA SAO JOAO LTDA'")),
              QStringLiteral("F|123.456.789-09"));
}

TEST_F(CadastrosFinanceiroTeste, ContaTravadaAntesDoLancamento)
{
    const int codigo = lancar("C", "200", true, QDate(2026, 4, 1));
    ControladorRegistro c(LancamentoBanco(), conexaoCadFin());
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QString::number(codigo)));
    // The hook is called directly further down, so its presence is checked first.
    ASSERT_TRUE(LancamentoBanco().antesDeGravar);
    // A second connection is needed because a transaction is never blocked by row locks it holds
    // itself.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("cadastros_financeiro_outra"));
    // NOWAIT makes a locked row fail at once; a plain FOR UPDATE would wait forever, as the lock's
    // holder is this same thread. The rollback releases a lock just gained or ends the failed
    // transaction, so the caller must begin a new one before each call.
    const auto contaLivre = [&outra] {
        QSqlQuery q(outra);
        const bool ok = q.exec(QStringLiteral("SELECT codigo FROM contas WHERE codigo = 1 FOR UPDATE NOWAIT"));
        outra.rollback();
        return ok;
    };
    ASSERT_TRUE(outra.transaction());
    EXPECT_TRUE(contaLivre());
    // Only the hook runs, with no save after it, so a lock seen here was taken by the hook and not
    // by the writing of the entry.
    funcoes::EmTransacao(conexaoCadFin(), [&] {
        LancamentoBanco().antesDeGravar(c, conexaoCadFin());
        ASSERT_TRUE(outra.transaction());
        EXPECT_FALSE(contaLivre());
    });
    // The row lock ends with the transaction that took it, so the account is free again.
    ASSERT_TRUE(outra.transaction());
    EXPECT_TRUE(contaLivre());
}

// An account whose bank's slip could never be printed is not saved: the window asks for the field
// the slip needs (Itaú's and BRB's account digit, a Bic code of at most three digits), naming the
// bank, with the focus on it; the account saves once it is given.
TEST_F(CadastrosFinanceiroTeste, ContaSemOQueOBoletoDoBancoPedeNaoEGravada)
{
    // campo is the field expected to get the focus and correcao the value then typed into it. The
    // message is kept for each case because its bank name can differ from the one typed: ITAU is
    // named as BANCO ITAU SA. In the BRB case a digit of one space counts as missing.
    const struct {
        const char *banco, *agencia, *conta, *digito, *codigo, *campo, *mensagem, *correcao;
    } casos[] = {
        {"ITAU", "0057", "12345", "", "", "digito_conta", "o boleto do banco BANCO ITAU SA leva o dígito da conta", "7"},
        {"BRB", "001", "12345", " ", "", "digito_conta", "o boleto do banco BRB leva o dígito da conta", "1"},
        {"BIC BANCO", "1234", "12345", "6", "987654", "codigo_cedente", "o código do beneficiário \"987654\" não cabe nas 3 posições numéricas do boleto do banco Bic", "345"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.banco);
        ControladorRegistro c(CadastroContas(), conexaoCadFin());
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("nome_conta"), QStringLiteral("CONTA ") + QString::fromLatin1(k.banco));
        c.SetValor(QStringLiteral("nome_banco"), QString::fromLatin1(k.banco));
        c.SetValor(QStringLiteral("numero_agencia"), QString::fromLatin1(k.agencia));
        c.SetValor(QStringLiteral("n_conta"), QString::fromLatin1(k.conta));
        c.SetValor(QStringLiteral("digito_conta"), QString::fromLatin1(k.digito));
        c.SetValor(QStringLiteral("codigo_cedente"), QString::fromLatin1(k.codigo));
        EXPECT_FALSE(c.Salvar());
        EXPECT_TRUE(caixas.last().text.contains(QString::fromUtf8(k.mensagem))) << caixas.last().text.toStdString();
        EXPECT_EQ(c.FocoPedido(), QLatin1String(k.campo));
        // Each case uses a different nome_banco, so the count sees only this case's account.
        const QString onde = QStringLiteral("SELECT count(*) FROM contas WHERE nome_banco = '%1'").arg(QLatin1String(k.banco));
        EXPECT_EQ(textoCadFin(onde), QStringLiteral("0"));
        // The same controller goes on after the refusal, so this also shows that the other typed
        // fields were kept.
        c.SetValor(QLatin1String(k.campo), QString::fromLatin1(k.correcao));
        ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
        // COALESCE keeps a NULL code from turning the whole text NULL. The expected texts are "7|"
        // for ITAU, "1|" for BRB and "6|345" for BIC BANCO.
        EXPECT_EQ(textoCadFin(QStringLiteral("SELECT trim(digito_conta) || '|' || COALESCE(codigo_cedente, '') FROM contas WHERE "
                                             "nome_banco = '%1'").arg(QLatin1String(k.banco))),
                  QString::fromLatin1(k.campo) == QLatin1String("digito_conta") ? QString::fromLatin1(k.correcao) + u'|' + QLatin1String(k.codigo)
                                                                                : QString::fromLatin1(k.digito) + u'|' + QLatin1String(k.correcao));
    }
    // a bank whose slip needs neither, or no bank at all, saves as typed
    ControladorRegistro c(CadastroContas(), conexaoCadFin());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    c.SetValor(QStringLiteral("nome_conta"), QStringLiteral("CAIXA INTERNO"));
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
}

// An entry of a payment or a deleted one is refused through the interlocutor the declaration was
// given; no box is raised.
TEST_F(CadastrosFinanceiroTeste, AlteracaoRecusadaDitaAQuemADeclaracaoRecebeu)
{
    // The three entries differ only in their payment link and deleted mark: 500 has the link, 501
    // the mark and 502 neither, so 502 shows that an ordinary entry can still be altered.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagamentos1 (lancamento, data, total) VALUES (9, '2026-04-15', 10); "
                                       "INSERT INTO lancamentos_banco (codigo, codigo_conta, nome_conta, data, data_cheque, "
                                       "baixa, valor, debito_credito, lancamento_pagamento, excluido) VALUES "
                                       "(500, 1, 'CONTA MOVIMENTO', '2026-04-15', '2026-04-15', 'S', 10, 'D', 9, FALSE), "
                                       "(501, 1, 'CONTA MOVIMENTO', '2026-04-15', '2026-04-15', 'S', 10, 'D', NULL, TRUE), "
                                       "(502, 1, 'CONTA MOVIMENTO', '2026-04-15', '2026-04-15', 'S', 10, 'D', NULL, FALSE)"),
                        conexaoCadFin());
    struct Caso {
        const char* codigo;
        bool altera;
        std::vector<QString> ditos;
    };
    const Caso casos[] = {
        {"500", false, {kAlterarVinculado}},
        {"501", false, {kAlterarExcluido}},
        {"502", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Created for each case, so its texts start empty, and declared before the controller, so
        // it is destroyed after it.
        platform::InterlocutorRoteiro quem;
        ControladorRegistro e(*DeclaracaoDaClasse(QStringLiteral("TFrmLacamentoBanco")), conexaoCadFin());
        e.usarInterlocutor(quem);
        e.Abrir();
        ASSERT_TRUE(e.Pesquisar(0, QString::fromLatin1(c.codigo)));
        EXPECT_EQ(e.Alterar(), c.altera);
        // The whole list is compared: one alert for a refusal, and none when the change is
        // allowed.
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), c.ditos);
        EXPECT_EQ(caixas.count(), 0);
    }
}

// An entry the database could not hold (no account or no date, a figure over its column) is
// refused before the save, naming the field to fix; what was typed stays and, mended, is saved.
TEST_F(CadastrosFinanceiroTeste, LancamentoQueOBancoRecusariaDizOCampoAntesDeGravar)
{
    struct Caso {
        const char* coluna;
        QVariant errado, certo;
        QString fala;
    };
    const QDate d(2026, 4, 1);
    // The label DATA belongs to data_cheque. The amount 7891234567895 has 13 digits before the
    // comma, one more than the 12 allowed. The mended cheque number, 2147483647, is the largest
    // signed 32-bit integer; it has ten digits and must save.
    const Caso casos[] = {
        {"codigo_conta", QVariant(), 1, QStringLiteral("Preencha o campo Código Conta antes de gravar!")},
        {"data_cheque", QVariant(), d, QStringLiteral("Preencha o campo DATA antes de gravar!")},
        {"cheque", QStringLiteral("7891234567895"), QStringLiteral("2147483647"),
         QStringLiteral("O campo \"Cheque\" comporta no máximo 9 dígitos.")},
        {"valor", QStringLiteral("7891234567895"), QStringLiteral("10"),
         QStringLiteral("O campo \"Valor\" comporta no máximo 12 dígitos antes da vírgula.")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.coluna);
        const QString coluna = QString::fromLatin1(k.coluna);
        platform::InterlocutorRoteiro quem;
        ControladorRegistro c(LancamentoBanco(), conexaoCadFin());
        c.usarInterlocutor(quem);
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        // A complete entry is typed first and one column is then spoiled, so the refusal can have
        // only that cause.
        c.SetValor(QStringLiteral("codigo_conta"), 1);
        c.SetValor(QStringLiteral("data_cheque"), d);
        c.SetValor(QStringLiteral("valor"), QStringLiteral("10"));
        c.SetValor(QStringLiteral("historico"), QStringLiteral("TARIFA"));
        c.SetValor(coluna, k.errado);
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), std::vector<QString>{k.fala});
        EXPECT_EQ(c.FocoPedido(), coluna);
        // Still including, so the corrected value below goes into the same entry and not into a
        // new one.
        EXPECT_EQ(c.EstadoAtual(), registries::Estado::Incluindo);
        EXPECT_EQ(c.Texto(QStringLiteral("historico")), QStringLiteral("TARIFA"));
        EXPECT_EQ(c.Valor(coluna), k.errado);
        EXPECT_EQ(textoCadFin(QStringLiteral("SELECT count(*) FROM lancamentos_banco")), QStringLiteral("0"));
        EXPECT_EQ(caixas.count(), 0);
        c.SetValor(coluna, k.certo);
        // Emptying the code and giving it again must bring the account's name back before the
        // save.
        if (coluna == QLatin1String("codigo_conta")) {
            EXPECT_EQ(c.Texto(QStringLiteral("nome_conta")), QStringLiteral("CONTA MOVIMENTO"));
        }
        EXPECT_TRUE(c.Salvar()) << quem.textos(platform::Interlocutor::Tipo::Erro).size();
        EXPECT_EQ(textoCadFin(QStringLiteral("SELECT count(*) FROM lancamentos_banco WHERE historico = 'TARIFA'")),
                  QStringLiteral("1"));
        // The next case expects an empty table after its refusal, so this case's saved entry has
        // to go.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lancamentos_banco"), conexaoCadFin());
    }
}
