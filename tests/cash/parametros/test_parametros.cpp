// The station's settings pages on a real database: every binding of every page written and read
// back in its encoding (insert of a new station, then update), the table's defaults for a new
// station, cancel, the copy of station 1's cash settings with and without a row, secrets stored
// protected and kept unless retyped, the rules between fields and the checkout stations' cycle, and
// a save whose commit's answer was lost.
#include "cash/apoio_caixa.h"
#include "cash/parametros/editor_parametros.h"
#include "platform/segredos.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"

#include <set>

using namespace cashtest;
using namespace parametroscaixa;

namespace {

// Drives the cleanup in SetUp, the row counts and the before-and-after snapshots. A settings table
// left out of it would keep its rows for stations other than 1 from one test to the next, and a
// test that expects a new station there would find an old row.
const QStringList kTabelas = {QStringLiteral("parametros_caixa"),       QStringLiteral("parametros_gerais_movimento"),
                              QStringLiteral("parametros_venda"),       QStringLiteral("parametros_condicional"),
                              QStringLiteral("parametros_orcamento"),   QStringLiteral("parametros_os"),
                              QStringLiteral("parametros_cartao"),      QStringLiteral("parametros_spc"),
                              QStringLiteral("parametros_sms"),         QStringLiteral("parametros_boleto"),
                              QStringLiteral("parametros_balanca"),     QStringLiteral("parametros_pdv"),
                              QStringLiteral("parametros_balanca_pdv"), QStringLiteral("parametros_sat_pdv")};

QString texto(const QString& tabela, const QString& coluna, int estacao)
{
    // The names go into the SQL text because a table or column can't be a bound parameter; the
    // station is bound. The cast makes the database do the formatting, so a boolean reads as
    // "true" or "false" and a numeric keeps its scale, as in "3.80". Expected values must be
    // written in that form.
    return valor(QStringLiteral("SELECT \"%1\"::text FROM %2 WHERE estacao = :e").arg(coluna, tabela),
                 {{QStringLiteral(":e"), estacao}})
        .toString();
}

int linhas(const QString& tabela, int estacao)
{
    // Tells a station with no row (0) from one saved properly (1); a save that inserted again
    // instead of updating would show as 2.
    return valor(QStringLiteral("SELECT count(*) FROM %1 WHERE estacao = :e").arg(tabela), {{QStringLiteral(":e"), estacao}})
        .toInt();
}

// The whole row, to compare before and after.
QString retrato(const QString& tabela, int estacao)
{
    // to_jsonb takes in each column without naming it, so a column added to the table later is
    // compared too. Without a row, string_agg gives null and coalesce turns it into an empty text.
    // No order is set for the aggregate, so the snapshot is dependable for the one row a station
    // has per table.
    return valor(QStringLiteral("SELECT coalesce(string_agg(to_jsonb(t)::text, '|'), '') FROM %1 t WHERE estacao = :e").arg(tabela),
                 {{QStringLiteral(":e"), estacao}})
        .toString();
}

// A control's value for the round trip and the text the column must then hold; `passo` 0 gives the
// "on" values, 1 the "off" ones.
struct Amostra {
    // Its type matters: idaEVolta compares this variant with the one a fresh editor gives back, so
    // a check box needs a bool, a whole number an int and a picture a byte array.
    QVariant controle;
    QString armazenado;  // as the database prints the column; for a secret, the secret itself
};

// Chooses by the encoding first; the kind of control decides only for a binding stored directly.
// The result depends on nothing but the binding and the pass, so idaEVolta can call it again after
// the save and get the same expected values.
Amostra amostra(const Ligacao& l, int passo)
{
    const bool sim = passo == 0;
    switch (l.codificacao) {
    case Codificacao::SimNao: return {sim, sim ? "S" : "N"};
    case Codificacao::Booleano: return {sim, sim ? "true" : "false"};
    case Codificacao::IN: return {sim, sim ? "I" : "N"};
    case Codificacao::PV: return {sim, sim ? "P" : "V"};
    // The caption is shown and the value it stands for is stored. Last and first item are used so
    // the two passes differ, which needs a list of at least two; an empty list has neither.
    case Codificacao::Valor: {
        const QString legenda = sim ? l.Itens().last() : l.Itens().first();
        return {legenda, l.ValorDaLegenda(legenda)};
    }
    case Codificacao::Item: {
        const QString item = sim ? l.Itens().last() : l.Itens().first();
        return {item, item};
    }
    // The control holds the whole item and the column its first two characters: "02 - Compacta" is
    // stored as "02".
    case Codificacao::CodigoDois: {
        const QString item = sim ? l.Itens().last() : l.Itens().first();
        return {item, item.left(2)};
    }
    // The column's name is part of the secret, so two protected columns swapped by mistake would
    // be noticed. No stored text is given here: idaEVolta checks the prefix and the revealed value
    // instead. The blank of the second pass stands for a password not retyped.
    case Codificacao::Protegido: return {sim ? QStringLiteral("segredo-") + l.Coluna() : QString(), {}};
    // Stored as typed, so the encoding says nothing about a suitable value and the switch on the
    // control below picks it.
    case Codificacao::Direto: break;
    }
    switch (l.controle) {
    case Controle::Digitos: return {sim ? "12" : "3", sim ? "12" : "3"};
    case Controle::Memo: return {sim ? "linha 1\nlinha 2" : "m", sim ? "linha 1\nlinha 2" : "m"};
    case Controle::Valor: return {sim ? "12.34" : "0.50", sim ? "12.34" : "0.50"};
    case Controle::Inteiro: return {sim ? 7 : 2, sim ? "7" : "2"};
    // Both codes are put in vendedores and in clientes by SetUp. Definir looks codes up and
    // refuses an unknown one, so a number without a row there would fail before any save.
    case Controle::Codigo: return {sim ? "4242" : "4243", sim ? "4242" : "4243"};
    // The expected text is the hexadecimal of the bytes: 0x89, P, N, G gives 89504e47, and GIF
    // gives 474946. The escape ends after 89 because P is no hexadecimal digit. The byte array is
    // built from a C string, so a sample with a zero byte would be cut there.
    case Controle::Imagem: return {QByteArray(sim ? "\x89PNG" : "GIF"), sim ? "89504e47" : "474946"};
    case Controle::Arquivo: return {sim ? "/tmp/a.wav" : "/tmp/b.wav", sim ? "/tmp/a.wav" : "/tmp/b.wav"};
    case Controle::Pasta: return {sim ? "/tmp/bancos" : "/tmp", sim ? "/tmp/bancos" : "/tmp"};
    case Controle::Modelo: return {sim ? "Toledo" : "Filizola", sim ? "Toledo" : "Filizola"};
    default: return {sim ? "ABC" : "XY", sim ? "ABC" : "XY"};
    }
}

}  // namespace

// Tests share one database and their rows outlive them, so each starts by clearing. Station 1
// keeps its rows outside the three checkout tables, with whatever an earlier test left in them; a
// test that relies on station 1's settings must save them itself first.
class ParametrosTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With these rows gone, any station but 1 counts as new, which is what the tests on
        // stations 5 to 8 start from.
        for (const QString& t : kTabelas) funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE estacao <> 1").arg(t), conexao());
        // Emptied for station 1 as well, because the numbering of checkout stations is tested from
        // an empty table, where the first one included must be 1.
        for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), conexao());
        // Runs before each test while the rows stay from the one before, so the conflict clause
        // lets the second and later runs pass over them.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (4242, 'VENDEDOR A'), (4243, "
                                           "'VENDEDOR B') ON CONFLICT DO NOTHING"),
                            conexao());
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (4242, 'CLIENTE A'), (4243, "
                                           "'CLIENTE B') ON CONFLICT DO NOTHING"),
                            conexao());
    }
};

namespace {

// Writes every binding (the first of each column of a table) with the pass's samples through one
// save, then reads each back from the table and through a fresh editor.
void idaEVolta(const std::function<std::unique_ptr<EditorParametros>()>& novo, int passo, const QString& quem)
{
    // The factory gives a new editor on each call. One writes and another, opened after the save,
    // reads, so a value that stayed only in the first editor's memory can't pass for a stored one.
    auto e = novo();
    e->Abrir();
    // Keyed by table and column, since two controls may be bound to one column, as
    // senha_manutencao_orcamento is. Setting the second would replace the sample of the first, and
    // the check would then fail for the wrong reason.
    std::set<QString> vistos;
    // Holds pointers to the bindings, not copies, so the writing editor is kept until the checks
    // below are over.
    std::vector<std::pair<QString, const Ligacao*>> feitos;
    for (const Pagina& p : e->Paginas())
        for (const Ligacao& l : p.campos) {
            // The rules make a mechanic and an electrician exclusive: the electrician is set after.
            if (!vistos.insert(p.Tabela() + QLatin1Char('.') + l.Coluna()).second) continue;
            // An empty answer means the value was accepted; a refusal comes back as the message
            // for the user.
            EXPECT_EQ(e->Definir(p.Tabela(), l, amostra(l, passo).controle), QString()) << (l.Coluna()).toStdString();
            feitos.emplace_back(p.Tabela(), &l);
        }
    // Taken from the editor because the factory, not this function, chose the station.
    const int estacao = e->Estacao();
    e->Confirmar();
    auto lido = novo();
    lido->Abrir();
    for (const auto& [t, l] : feitos) {
        const Amostra a = amostra(*l, passo);
        const QString c = l->Coluna();
        // Set by the rules from the columns beside them (their own test below).
        if (t == QLatin1String("parametros_venda") &&
            (c == QLatin1String("incluir_mecanico") || c == QLatin1String("pergunta_imprimir_segunda_via")))
            continue;
        // encode gives bare hexadecimal, the form amostra uses; a plain cast to text would follow
        // the server's bytea output setting and normally start with \x.
        const QString guardado = l->controle == Controle::Imagem
                                     ? valor(QStringLiteral("SELECT encode(%1, 'hex') FROM %2 WHERE estacao = :e").arg(c, t),
                                             {{QStringLiteral(":e"), estacao}})
                                           .toString()
                                     : texto(t, c, estacao);
        // In both passes the secret expected is that of pass 0, since pass 1 types a blank. Pass 1
        // therefore only holds when pass 0 was saved for the same station before it.
        if (l->codificacao == Codificacao::Protegido) {
            EXPECT_TRUE(guardado.startsWith(QLatin1String("enc:v1:"))) << (quem).toStdString() << " " << (t + u'.' + c).toStdString();
            // The second pass leaves it blank: what was stored is kept.
            EXPECT_EQ(platform::Segredos::revelar(guardado), QStringLiteral("segredo-") + c) << (t).toStdString() << "." << (c).toStdString();
            // The editor never hands a stored secret to the page: the control reads as blank
            // although the column is filled.
            EXPECT_EQ(lido->Valor(t, *l).toString(), QString());
            continue;
        }
        // Compared as amounts because the column's scale may add zeros: "12.34" and "12.3400" are
        // different texts but the same value.
        if (l->controle == Controle::Valor)
            EXPECT_EQ(Currency::fromString(guardado), Currency::fromString(a.armazenado)) << (quem).toStdString() << " " << (t + u'.' + c).toStdString();
        else
            EXPECT_EQ(guardado, a.armazenado) << (quem).toStdString() << " " << (t + u'.' + c).toStdString();
        EXPECT_EQ(lido->Valor(t, *l), a.controle) << (quem).toStdString() << " " << (t + u'.' + c).toStdString();
    }
}

}  // namespace

TEST_F(ParametrosTeste, CadaLigacaoDeCadaPaginaIdaEVoltaNaSuaCodificacao)
{
    // Each entry makes an editor for station 5, which SetUp left without rows. The name is only
    // used to tell the forms apart in a failure's message.
    const std::vector<std::pair<QString, std::function<std::unique_ptr<EditorParametros>()>>> formularios{
        {QStringLiteral("caixa"), [] { return std::make_unique<EditorCaixa>(conexao(), 5); }},
        {QStringLiteral("movimentação"), [] { return std::make_unique<EditorMovimentacao>(conexao(), 5); }},
        {QStringLiteral("pdv"),
         [] {
             // The checkout editor isn't given a station when built; it is pointed at one
             // afterwards, and choosing a number without rows starts a new one.
             auto e = std::make_unique<EditorPDV>(conexao());
             e->Selecionar(5);
             return e;
         }},
    };
    for (const auto& [nome, novo] : formularios) {
        // The order matters: the first pass needs a station without rows to exercise the inserts,
        // and the second needs those rows, and their secrets, to exercise the updates.
        idaEVolta(novo, 0, nome);  // the rows inserted
        idaEVolta(novo, 1, nome);  // the rows updated
    }
    for (const QString& t : kTabelas) {
        if (t == QLatin1String("parametros_sat_pdv")) continue;
        // Two saves went through each table, so a count of 2 would mean that the second one
        // inserted.
        EXPECT_EQ(linhas(t, 5), 1) << t.toStdString();
    }
}

// Expected texts are written out by hand here. The round trip gets some of its own from the
// binding, through ValorDaLegenda, so a wrong value in the binding would agree with itself there
// and is caught only by a literal.
TEST_F(ParametrosTeste, TabelaDeCasosDasCodificacoes)
{
    EditorCaixa caixa(conexao(), 5);
    caixa.Abrir();
    EditorMovimentacao mov(conexao(), 5);
    mov.Abrir();
    // The stored text may hold accents and is read as UTF-8, while table and column names are
    // plain ASCII and can go through QLatin1String. One caption can be stored in two ways: "03 -
    // Compacta Negrito" becomes "03" in parametros_venda and stays whole in parametros_orcamento.
    // The last case, "1a2b", shows a digits field dropping its letters, leaving "12".
    struct Caso {
        EditorParametros* editor;
        const char *tabela, *coluna;
        QVariant controle;
        const char* armazenado;
    } casos[] = {
        {&caixa, "parametros_caixa", "porta", QStringLiteral("02 - Compacta"), "02"},
        {&caixa, "parametros_caixa", "impressora", QStringLiteral("04 - Genérico"), "04 - Genérico"},
        // the system's default printer is named so; its stored code stays
        {&mov, "parametros_venda", "impressora", QStringLiteral("01 - Padrão do sistema"), "01 - Padrão Windows"},
        {&caixa, "parametros_caixa", "tipo_rec_parc", QStringLiteral("Não Abatendo Juros Do Valor Nominal"), "N"},
        {&caixa, "parametros_caixa", "extrato_cliente", true, "I"},
        {&mov, "parametros_venda", "porta", QStringLiteral("03 - Compacta Negrito"), "03"},
        {&mov, "parametros_orcamento", "porta", QStringLiteral("03 - Compacta Negrito"), "03 - Compacta Negrito"},
        {&mov, "parametros_venda", "iniciar_venda_tipo", true, "P"},
        {&mov, "parametros_boleto", "layout", QStringLiteral("Carne"), "Carne"},
        {&mov, "parametros_boleto", "cnab", QStringLiteral("400"), "400"},
        {&mov, "parametros_condicional", "coluna_pesquisa_padrao_produto", QStringLiteral("Referência"), "3"},
        {&mov, "parametros_venda", "bloquear_cliente", QStringLiteral("Não mostrar Bloqueio"), "B"},
        {&mov, "parametros_boleto", "instrucao1", QStringLiteral("1a2b"), "12"},
    };
    // Set in full before either save, so a case also fails if setting a later field disturbs an
    // earlier one.
    for (const Caso& c : casos) EXPECT_EQ(c.editor->Definir(QLatin1String(c.tabela), QLatin1String(c.coluna), c.controle), QString());
    caixa.Confirmar();
    mov.Confirmar();
    for (const Caso& c : casos)
        EXPECT_EQ(texto(QLatin1String(c.tabela), QLatin1String(c.coluna), 5), QString::fromUtf8(c.armazenado)) << c.coluna;
}

TEST_F(ParametrosTeste, EstacaoNovaGanhaTodasAsLinhasComOsPadroes)
{
    EditorMovimentacao e(conexao(), 6);
    e.Abrir();
    // Nova is true while the table has no row for the station; it turns false once a save has
    // written one.
    EXPECT_TRUE(e.Nova(QStringLiteral("parametros_cartao")));
    // The form shows what the table gives a new row, and the values it gives one itself.
    EXPECT_EQ(e.Valor(QStringLiteral("parametros_cartao"), QStringLiteral("visa_credito_juro_avista")), QVariant(QStringLiteral("3.80")));
    EXPECT_EQ(e.Valor(QStringLiteral("parametros_condicional"), QStringLiteral("bloquear_cliente")), QVariant(QStringLiteral("Não")));
    // Opening only reads: the defaults shown above came without any row being created.
    for (const QString& t : kTabelas) EXPECT_EQ(linhas(t, 6), 0) << (t).toStdString();
    e.Confirmar();
    // A new station gets its row in each page's table even though no field was touched, so a save
    // without changes still writes when the rows don't exist yet.
    for (const Pagina& p : e.Paginas()) EXPECT_EQ(linhas(p.Tabela(), 6), 1) << (p.Tabela()).toStdString();
    EXPECT_EQ(texto(QStringLiteral("parametros_cartao"), QStringLiteral("visa_credito_juro_avista"), 6), QStringLiteral("3.80"));
    EXPECT_EQ(texto(QStringLiteral("parametros_cartao"), QStringLiteral("master_credito_parcela3_ate"), 6), QStringLiteral("12"));
    EXPECT_EQ(texto(QStringLiteral("parametros_condicional"), QStringLiteral("preco_v_p"), 6), QStringLiteral("V"));
    EXPECT_EQ(texto(QStringLiteral("parametros_venda"), QStringLiteral("tipo_juros"), 6), QStringLiteral("S"));
    EXPECT_EQ(texto(QStringLiteral("parametros_spc"), QStringLiteral("codigo_consulta"), 6), QStringLiteral("757"));

    // parametros_caixa belongs to another editor, so its row for station 6 has to come from a save
    // of its own.
    EditorCaixa c(conexao(), 6);
    c.Abrir();
    c.Confirmar();
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("tipo_rec_parc"), 6), QStringLiteral("A"));
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("estacao"), 6), QStringLiteral("6"));
}

// The connection falls as a save's commit is answered, the server having committed it: the save is
// read back and reported done, not failed (a new station's rows, then a change and a secret; the
// copy of station 1's cash settings; a checkout station's removal), and the editor goes on over the
// rows it wrote, so the next save changes them instead of adding them again.
TEST_F(ParametrosTeste, UmaGravacaoCujaRespostaDoCommitSePerdeEhDadaComoFeita)
{
    const QString cartao = QStringLiteral("parametros_cartao"), juro = QStringLiteral("visa_debito_juro");
    // Gives the copy further down a source with a recognisable message. This is saved over the
    // ordinary connection, before the proxy exists, so it takes no part in the cuts being counted.
    EditorCaixa um(conexao(), 1);
    um.Abrir();
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), QStringLiteral("VOLTE SEMPRE"));
    um.Confirmar();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("parametros_proxy"), [&](QSqlDatabase db) {
        // The editors in this block work on db, which goes through the proxy. linhas and texto
        // aren't given that connection, so what they see is what the server really committed, not
        // what the editor believes.
        EditorMovimentacao e(db, 6);
        e.Abrir();
        EXPECT_EQ(e.Definir(cartao, juro, QStringLiteral("2.50")), QString());
        // Armed right before the save because it acts on the next commit, whichever that is;
        // another commit in between would use it up.
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(e.Confirmar());
        // Proves that the cut took place. Without this count the test would also pass if the
        // commit had been answered normally.
        EXPECT_EQ(proxy.Cortes(), 1);
        for (const Pagina& p : e.Paginas()) EXPECT_EQ(linhas(p.Tabela(), 6), 1) << (p.Tabela()).toStdString();
        EXPECT_EQ(texto(cartao, juro, 6), QStringLiteral("2.50"));
        // The editor has learned that its rows exist. If it still took the station for new, the
        // next save would try to insert them a second time.
        EXPECT_FALSE(e.Nova(cartao));

        // This time the lost answer belongs to an update, with a plain field and a secret in
        // different tables. The secret is checked by revealing it, since the column holds its
        // protected form.
        EXPECT_EQ(e.Definir(cartao, juro, QStringLiteral("3.10")), QString());
        e.Definir(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), QStringLiteral("spc-123"));
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(e.Confirmar());
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_EQ(texto(cartao, juro, 6), QStringLiteral("3.10"));
        EXPECT_EQ(platform::Segredos::revelar(texto(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), 6)),
                  QStringLiteral("spc-123"));
        // After a save taken as done nothing is pending, and the transaction depth is back at 0; a
        // level left open would make the next save run inside a transaction that nobody ends.
        EXPECT_FALSE(e.Alterado());
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);

        // The copy of station 1's cash settings and a checkout station's removal, the same way.
        EditorCaixa caixa(db, 6);
        caixa.Abrir();
        proxy.CortarProximoCommit();
        // Starts with a text that isn't empty because an empty answer means success: if the call
        // threw, an empty variable would look like a copy that worked.
        QString copia = QStringLiteral("?");
        EXPECT_NO_THROW(copia = caixa.ImportarDaEstacao1());
        EXPECT_EQ(copia, QString());
        EXPECT_EQ(proxy.Cortes(), 3);
        EXPECT_EQ(linhas(QStringLiteral("parametros_caixa"), 6), 1);
        for (const QString& c : ColunasImportadasCaixa())
            EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), c, 6), texto(QStringLiteral("parametros_caixa"), c, 1))
                << (c).toStdString();
        EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), 6), QStringLiteral("VOLTE SEMPRE"));

        EditorPDV pdv(db);
        // The number is proposed here and fixed at the save. No other station is including at the
        // same time, so nova is still right for the counts after the removal.
        const int nova = pdv.Incluir();
        pdv.Confirmar();
        // Armed after the inclusion was saved, so that the removal's commit is the one cut.
        proxy.CortarProximoCommit();
        EXPECT_TRUE(pdv.Excluir());
        EXPECT_EQ(proxy.Cortes(), 4);
        for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
            EXPECT_EQ(linhas(QLatin1String(t), nova), 0) << t;
    });
}

TEST_F(ParametrosTeste, CancelarNaoMudaNada)
{
    // The rows must exist before the snapshot. For a station without rows the final Confirmar
    // would insert them, and before and after would differ with nothing wrong.
    EditorMovimentacao base(conexao(), 5);
    base.Abrir();
    base.Confirmar();
    QStringList antes;
    for (const QString& t : kTabelas) antes << retrato(t, 5);
    EditorMovimentacao e(conexao(), 5);
    e.Abrir();
    // One check box, one caption and one secret, in three tables, so that cancelling is tried on
    // values kept in different ways.
    e.Definir(QStringLiteral("parametros_venda"), QStringLiteral("modo_pdv"), true);
    e.Definir(QStringLiteral("parametros_boleto"), QStringLiteral("layout"), QStringLiteral("Fatura"));
    e.Definir(QStringLiteral("parametros_sms"), QStringLiteral("senha"), QStringLiteral("x"));
    EXPECT_TRUE(e.Alterado());
    e.Cancelar();
    EXPECT_FALSE(e.Alterado());
    // Saving after the cancel is the real check: a value hidden from Alterado but still held by
    // the editor would be written here and change the snapshot.
    e.Confirmar();
    QStringList depois;
    for (const QString& t : kTabelas) depois << retrato(t, 5);
    EXPECT_EQ(depois, antes);

    // A new station cancelled gets no row.
    EditorCaixa n(conexao(), 8);
    n.Abrir();
    n.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), QStringLiteral("NADA"));
    n.Cancelar();
    EXPECT_EQ(linhas(QStringLiteral("parametros_caixa"), 8), 0);
}

TEST_F(ParametrosTeste, ImportarDoCaixa1ComESemLinha)
{
    // Station 1's settings are saved here, not assumed, because an earlier test may have changed
    // or removed them.
    EditorCaixa um(conexao(), 1);
    um.Abrir();
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("juros_mensal"), QStringLiteral("2.50"));
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("impressora"), QStringLiteral("03 - Outra Impressora"));
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), QStringLiteral("VOLTE SEMPRE"));
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("porta"), QStringLiteral("02 - Compacta"));
    // Not one of the copied columns. Station 1 now holds "S", so the "N" expected for station 7
    // below can only come from the table's default.
    um.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("obriga_cadastro_cheque"), true);
    um.Confirmar();

    // Without a row: the copy made with the defaults in the other columns; typed values dropped.
    EditorCaixa sete(conexao(), 7);
    sete.Abrir();
    // Typed and never saved: the copy discards it, and station 1's message must be there
    // afterwards.
    sete.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), QStringLiteral("DIGITADO"));
    EXPECT_EQ(sete.PerguntaImportar(), QStringLiteral("Deseja Importar as Configurações do Caixa 1 para o caixa 7"));
    EXPECT_EQ(sete.ImportarDaEstacao1(), QString());
    EXPECT_EQ(linhas(QStringLiteral("parametros_caixa"), 7), 1);
    for (const QString& c : ColunasImportadasCaixa())
        EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), c, 7), texto(QStringLiteral("parametros_caixa"), c, 1)) << (c).toStdString();
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem1"), 7), QStringLiteral("VOLTE SEMPRE"));
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("obriga_cadastro_cheque"), 7), QStringLiteral("N"));
    // The editor shows the copied value without being opened again, so the import also refreshes
    // what it holds.
    EXPECT_EQ(sete.Valor(QStringLiteral("parametros_caixa"), QStringLiteral("porta")), QVariant(QStringLiteral("02 - Compacta")));

    // With a row: the 19 columns updated in place, one row, the others kept.
    sete.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("obriga_cadastro_cheque"), true);
    // This column is copied and obriga_cadastro_cheque isn't, so the import must replace "PROPRIA"
    // and leave the check box at "S". Both are saved first, as an import drops what is only typed.
    sete.Definir(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem2"), QStringLiteral("PROPRIA"));
    sete.Confirmar();
    // Changed straight in the table, after station 1's editor was saved, so the copy must read the
    // row as it is at that moment.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET mensagem2 = 'DO UM', juros_multa = 1.5 WHERE estacao = 1"),
                        conexao());
    EXPECT_EQ(sete.ImportarDaEstacao1(), QString());
    EXPECT_EQ(linhas(QStringLiteral("parametros_caixa"), 7), 1);
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("mensagem2"), 7), QStringLiteral("DO UM"));
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("juros_multa"), 7),
              texto(QStringLiteral("parametros_caixa"), QStringLiteral("juros_multa"), 1));
    EXPECT_EQ(texto(QStringLiteral("parametros_caixa"), QStringLiteral("obriga_cadastro_cheque"), 7), QStringLiteral("S"));

    // Station 1 without settings: nothing to copy, nothing written.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_caixa WHERE estacao = 1"), conexao());
    EditorCaixa oito(conexao(), 8);
    oito.Abrir();
    // Having nothing to copy is an answer for the user, not an exception; an empty answer is the
    // one that means the copy was made.
    EXPECT_EQ(oito.ImportarDaEstacao1(), QStringLiteral("O caixa 1 não possui configurações para importar."));
    EXPECT_EQ(linhas(QStringLiteral("parametros_caixa"), 8), 0);
}

// Follows one password through its life: absent, typed, stored, left blank, retyped. What the page
// gets back is a blank, with SegredoGuardado to tell it whether something is stored.
TEST_F(ParametrosTeste, SenhasProtegidasMascaradasEMantidas)
{
    EditorMovimentacao e(conexao(), 5);
    e.Abrir();
    EXPECT_FALSE(e.SegredoGuardado(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso")));
    e.Definir(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), QStringLiteral("spc-123"));
    e.Definir(QStringLiteral("parametros_sms"), QStringLiteral("senha"), QStringLiteral("sms-456"));
    // Even a secret just typed and not yet saved reads back blank, so the page can't use Valor to
    // learn what was entered.
    EXPECT_EQ(e.Valor(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso")), QVariant(QString()));
    e.Confirmar();
    const QString spc = texto(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), 5);
    EXPECT_TRUE(spc.startsWith(QLatin1String("enc:v1:")));
    EXPECT_EQ(platform::Segredos::revelar(spc), QStringLiteral("spc-123"));
    EXPECT_EQ(platform::Segredos::revelar(texto(QStringLiteral("parametros_sms"), QStringLiteral("senha"), 5)),
              QStringLiteral("sms-456"));
    EXPECT_TRUE(e.SegredoGuardado(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso")));
    // Left blank: kept as stored; retyped: replaced.
    e.Definir(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), QString());
    // Another field of the same table changes, so this save does update the row and the kept
    // password is not merely due to an idle save.
    e.Definir(QStringLiteral("parametros_spc"), QStringLiteral("codigo_acesso"), QStringLiteral("C1"));
    e.Confirmar();
    // Compared with the stored text itself, not with the revealed secret: the protected value must
    // be left exactly as it was.
    EXPECT_EQ(texto(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), 5), spc);
    e.Definir(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), QStringLiteral("nova"));
    e.Confirmar();
    EXPECT_EQ(platform::Segredos::revelar(texto(QStringLiteral("parametros_spc"), QStringLiteral("senha_acesso"), 5)),
              QStringLiteral("nova"));
}

TEST_F(ParametrosTeste, RegrasEntreCampos)
{
    const QString v = QStringLiteral("parametros_venda");
    EditorMovimentacao e(conexao(), 5);
    e.Abrir();
    // A mechanic or an electrician.
    e.Definir(v, QStringLiteral("incluir_mecanico"), true);
    // The last one switched on wins and turns the other off. The pair is tried in both orders,
    // since a rule on only one of the two fields would pass half of this.
    e.Definir(v, QStringLiteral("incluir_eletricista"), true);
    EXPECT_EQ(e.Valor(v, QStringLiteral("incluir_mecanico")), QVariant(false));
    EXPECT_EQ(e.Valor(v, QStringLiteral("incluir_eletricista")), QVariant(true));
    e.Definir(v, QStringLiteral("incluir_mecanico"), true);
    EXPECT_EQ(e.Valor(v, QStringLiteral("incluir_eletricista")), QVariant(false));
    // The second copy as an order is always asked for.
    e.Definir(v, QStringLiteral("pergunta_imprimir_segunda_via"), false);
    // Switching on the order copy forces the question on, and the attempt to switch it off
    // afterwards doesn't hold: the column is still true once saved.
    e.Definir(v, QStringLiteral("segunda_via_pedido"), true);
    EXPECT_EQ(e.Valor(v, QStringLiteral("pergunta_imprimir_segunda_via")), QVariant(true));
    e.Definir(v, QStringLiteral("pergunta_imprimir_segunda_via"), false);
    e.Confirmar();
    EXPECT_EQ(texto(v, QStringLiteral("pergunta_imprimir_segunda_via"), 5), QStringLiteral("true"));
    // The seller's and customer's codes, enabled by their boxes and looked up.
    e.Definir(v, QStringLiteral("iniciar_codigo_vendedor"), false);
    EXPECT_FALSE(e.Habilitado(v, QStringLiteral("codigo_vendedor")));
    e.Definir(v, QStringLiteral("iniciar_codigo_vendedor"), true);
    EXPECT_TRUE(e.Habilitado(v, QStringLiteral("codigo_vendedor")));
    EXPECT_EQ(e.Definir(v, QStringLiteral("codigo_vendedor"), QStringLiteral("4242")), QString());
    // A refused code also clears the field, so the 4242 accepted just before is gone too and
    // doesn't stay behind the message.
    EXPECT_EQ(e.Definir(v, QStringLiteral("codigo_vendedor"), QStringLiteral("999")), QStringLiteral("Código não encontrado!"));
    EXPECT_EQ(e.Valor(v, QStringLiteral("codigo_vendedor")), QVariant(QString()));
    EXPECT_EQ(e.Definir(v, QStringLiteral("codigo_cliente"), QStringLiteral("4243")), QString());
    // The budget's service name follows its box; two controls of one column agree.
    const QString o = QStringLiteral("parametros_orcamento");
    e.Definir(o, QStringLiteral("trabalho_servico"), false);
    EXPECT_FALSE(e.Habilitado(o, QStringLiteral("altera_nome_servico")));
    // The last argument of Campo picks among the controls bound to one column, counting from 0.
    // Each is set in turn and read through the other, so the agreement is tested in both
    // directions.
    e.Definir(o, e.Campo(o, QStringLiteral("senha_manutencao_orcamento"), 1), true);
    EXPECT_EQ(e.Valor(o, e.Campo(o, QStringLiteral("senha_manutencao_orcamento"), 0)), QVariant(true));
    e.Definir(o, e.Campo(o, QStringLiteral("senha_manutencao_orcamento"), 0), false);
    EXPECT_EQ(e.Valor(o, e.Campo(o, QStringLiteral("senha_manutencao_orcamento"), 1)), QVariant(false));
    // The two controls differ in kind: one takes the caption "Sim" and the other gives the same
    // column as a ticked box.
    e.Definir(o, e.Campo(o, QStringLiteral("bloquear_cliente"), 1), QStringLiteral("Sim"));
    EXPECT_EQ(e.Valor(o, e.Campo(o, QStringLiteral("bloquear_cliente"), 0)), QVariant(true));
    // The slip's discount in reais or percent.
    const QString b = QStringLiteral("parametros_boleto");
    e.Definir(b, QStringLiteral("desconto_em_reais"), true);
    EXPECT_EQ(e.Prefixo(b, QStringLiteral("valor_porc_desconto")), QStringLiteral("R$ "));
    e.Definir(b, QStringLiteral("desconto_em_reais"), false);
    EXPECT_EQ(e.Prefixo(b, QStringLiteral("valor_porc_desconto")), QStringLiteral("% "));
    // The scale models without their prefix.
    EXPECT_TRUE(e.Itens(e.Campo(QStringLiteral("parametros_balanca"), QStringLiteral("modelo"))).contains(QStringLiteral("Toledo")));
    e.Confirmar();
    EXPECT_EQ(texto(v, QStringLiteral("codigo_cliente"), 5), QStringLiteral("4243"));
    // The mechanic was the last one switched on, so the pair is stored as "S" and "N", joined here
    // as "SN".
    EXPECT_EQ(texto(v, QStringLiteral("incluir_mecanico"), 5) + texto(v, QStringLiteral("incluir_eletricista"), 5),
              QStringLiteral("SN"));
}

TEST_F(ParametrosTeste, EstacoesDoPDV)
{
    EditorPDV e(conexao());
    // With the checkout tables empty the first number is 1. It is given up before any save, and
    // the list read further down shows no trace of it.
    EXPECT_EQ(e.Incluir(), 1);
    e.Abandonar();
    // Saves 1 and 4 and leaves a gap. The next number proposed is 5, so numbering goes on from the
    // highest and doesn't fill 2 or 3.
    for (int n : {1, 4}) {
        EditorPDV i(conexao());
        i.Selecionar(n);
        i.Confirmar();
    }
    EXPECT_EQ(e.Estacoes(), (QList<int>{1, 4}));
    // Two stations including at once: two numbers, taken again at the save.
    EditorPDV a(conexao()), b(conexao());
    EXPECT_EQ(a.Incluir(), 5);
    // Including reserves nothing in the database, so both get 5. At the save the first keeps it,
    // and the second finds it taken and moves to 6; a caller must read Estacao again after
    // Confirmar.
    EXPECT_EQ(b.Incluir(), 5);
    a.Definir(QStringLiteral("parametros_pdv"), QStringLiteral("porta"), QStringLiteral("02 - Compacta"));
    a.Confirmar();
    b.Confirmar();
    EXPECT_EQ(a.Estacao(), 5);
    EXPECT_EQ(b.Estacao(), 6);
    EXPECT_EQ(texto(QStringLiteral("parametros_pdv"), QStringLiteral("porta"), 5), QStringLiteral("02"));
    // An included station has its row in all three tables, even though b had no field changed.
    for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
        EXPECT_EQ(linhas(QLatin1String(t), 6), 1) << t;
    EXPECT_EQ(texto(QStringLiteral("parametros_balanca_pdv"), QStringLiteral("posicao_inicial_valor"), 6), QStringLiteral("8"));
    // A change of a station.
    e.Selecionar(4);
    e.Definir(QStringLiteral("parametros_balanca_pdv"), QStringLiteral("posicao_final_codigo"), 6);
    e.Confirmar();
    EXPECT_EQ(texto(QStringLiteral("parametros_balanca_pdv"), QStringLiteral("posicao_final_codigo"), 4), QStringLiteral("6"));
    // Deleted from the three tables together.
    EXPECT_TRUE(e.Excluir());
    for (const char* t : {"parametros_pdv", "parametros_balanca_pdv", "parametros_sat_pdv"})
        EXPECT_EQ(linhas(QLatin1String(t), 4), 0) << t;
    // The list is read afresh: it has stations 5 and 6, saved by other editors after this one was
    // made, and no longer has 4.
    EXPECT_EQ(e.Estacoes(), (QList<int>{1, 5, 6}));
}

// Two stations editing one checkout station's settings: each save writes only the fields it
// changed, so changes to different fields both stay; a field the other station changed since the
// editor read the row is refused by its caption and nothing of that save is written, instead of the
// other station's value being overwritten unseen.
TEST_F(ParametrosTeste, DuasEstacoesNoMesmoPDV)
{
    const QString pdv = QStringLiteral("parametros_pdv"), balanca = QStringLiteral("parametros_balanca_pdv");
    EditorPDV novo(conexao());
    const int n = novo.Incluir();
    novo.Confirmar();
    EditorPDV a(conexao()), b(conexao());
    // Both editors read the row before either saves; that is what makes the second save work from
    // an older reading.
    a.Selecionar(n);
    b.Selecionar(n);
    EXPECT_EQ(a.Definir(pdv, QStringLiteral("porta"), QStringLiteral("02 - Compacta")), QString());
    // Changed in another table than a's field, so neither save has a reason to refuse the other.
    // If a save wrote back whole rows, b would return the font size to the value it had read.
    EXPECT_EQ(b.Definir(balanca, QStringLiteral("posicao_final_codigo"), 6), QString());
    a.Confirmar();
    b.Confirmar();
    EXPECT_EQ(texto(pdv, QStringLiteral("porta"), n), QStringLiteral("02"));
    EXPECT_EQ(texto(balanca, QStringLiteral("posicao_final_codigo"), n), QStringLiteral("6"));

    EXPECT_EQ(a.Definir(pdv, QStringLiteral("porta"), QStringLiteral("01 - Normal")), QString());
    EXPECT_EQ(b.Definir(pdv, QStringLiteral("porta"), QStringLiteral("03 - Compacta Negrito")), QString());
    // There is no conflict on this field. It is here to show that a refused save is refused as a
    // whole: the 6 stored before must not become 7.
    EXPECT_EQ(b.Definir(balanca, QStringLiteral("posicao_final_codigo"), 7), QString());
    a.Confirmar();
    // Taken after a's save and before b's attempt, so that any difference afterwards is b's doing.
    const QString antes = retrato(pdv, n) + retrato(balanca, n);
    // The exception is caught by hand because its text matters too: it must name the field by the
    // caption the user sees and say that another station changed it.
    try {
        b.Confirmar();
        ADD_FAILURE() << "gravado sobre a alteração da outra estação";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"Tamanho da Fonte\""))) << (e.Message()).toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outra estação"))) << (e.Message()).toStdString();
    }
    EXPECT_EQ(retrato(pdv, n) + retrato(balanca, n), antes);
    EXPECT_EQ(texto(pdv, QStringLiteral("porta"), n), QStringLiteral("01"));
    // opened again, it shows what is stored and saves over it
    b.Selecionar(n);
    // Selecting the station again took in a's "01" as the value read, so the same change that was
    // refused above is now accepted.
    EXPECT_EQ(b.Definir(pdv, QStringLiteral("porta"), QStringLiteral("03 - Compacta Negrito")), QString());
    b.Confirmar();
    EXPECT_EQ(texto(pdv, QStringLiteral("porta"), n), QStringLiteral("03"));
}

// A whole number typed as 0 over a null column is a change: it is written (a null integer compares
// equal to 0).
TEST_F(ParametrosTeste, ZeroSobreColunaNulaEGravado)
{
    EditorMovimentacao base(conexao(), 5);
    base.Abrir();
    base.Confirmar();
    // The null is put in by SQL because a saved form would leave a value of its own in the column.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET numero_vias = NULL WHERE estacao = 5"), {}, conexao());
    EditorMovimentacao e(conexao(), 5);
    e.Abrir();
    // Showing a null column must not count as a change by itself; only the 0 set below does.
    EXPECT_FALSE(e.Alterado());
    EXPECT_EQ(e.Definir(QStringLiteral("parametros_venda"), QStringLiteral("numero_vias"), 0), QString());
    EXPECT_TRUE(e.Alterado());
    e.Confirmar();
    // Had the 0 been taken as equal to the null, the column would have been skipped and this text
    // would come back empty.
    EXPECT_EQ(texto(QStringLiteral("parametros_venda"), QStringLiteral("numero_vias"), 5), QStringLiteral("0"));
}
