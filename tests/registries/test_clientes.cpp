// The customer registry's rules, its credit analysis and its history pages on the real database.
#include "apoio.h"

#include "platform/settings.h"
#include "registries/clientes/analise_credito.h"
#include "registries/clientes/clientes.h"
#include "registries/clientes/historico.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <optional>

using namespace registries;

namespace {

// The "today" handed to the registry, the credit analysis and the history queries, so expected
// dates and day counts never depend on the day the tests run: a title due 2026-06-05 is exactly 10
// days late.
const QDate kHojeClientes(2026, 6, 15);

// Runs the registry without a form: the tests type through the controller with SetValor, call
// AoSairCampo where the user would leave an editor, and read back what was said with mensagens(),
// which also empties the list.
class Clientes : public apoio::Base {
protected:
    // The base comes first because db() and sql() are used right after it. The parameters are
    // deleted before Abrir so that every test starts without a row that makes fields mandatory or
    // asks for the manager.
    void SetUp() override
    {
        apoio::Base::SetUp();
        sql(QStringLiteral("DELETE FROM parametros_clientes"));
        // The second argument is the clock; what the registry dates by it, such as data_cadastro
        // and the renewals, is compared with kHojeClientes.
        cad = std::make_unique<CadastroClientes>(db(), [] { return kHojeClientes; });
        cad->Abrir();
    }
    ControladorRegistro& c() { return cad->Controlador(); }
    // Takes "columns=values" and splits at the first equals sign: "pedir_senha_para_alterar=true"
    // becomes (estacao, pedir_senha_para_alterar) VALUES (3, true). Both halves go into the SQL as
    // written, so text values bring their own quotes and both lists need the same length.
    void parametros(const char* colunas)
    {
        sql(QStringLiteral("DELETE FROM parametros_clientes"));
        sql(QStringLiteral("INSERT INTO parametros_clientes (estacao, %1) VALUES (3, %2)")
                .arg(QString::fromLatin1(colunas).section(QLatin1Char('='), 0, 0), QString::fromLatin1(colunas).section(QLatin1Char('='), 1)));
        // Opened again so that the registry works with the row just written instead of the state
        // it had after SetUp.
        cad->Abrir();
    }
    // A new individual with a name, saved.
    int novo(const QString& nome, const QString& cpf = QString())
    {
        // EXPECT and not ASSERT, because the fatal macros return without a value and can't be used
        // in a function that returns int.
        EXPECT_TRUE(c().Incluir());
        c().SetValor(QStringLiteral("nome"), nome);
        if (!cpf.isEmpty()) c().SetValor(QStringLiteral("cpf"), cpf);
        EXPECT_TRUE(c().Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
        // Read only after the save, which is when the new row gets its code.
        return c().Valor(QStringLiteral("codigo")).toInt();
    }
    // A pointer, since the registry needs db() and can only be built once the base's SetUp has
    // run; each test gets its own.
    std::unique_ptr<CadastroClientes> cad;
};

}  // namespace

// What a new row holds before anything is typed, and which of those defaults, enabled fields and
// focus requests follow the kind of person.
TEST_F(Clientes, NewRowDefaults)
{
    ASSERT_TRUE(c().Incluir());
    EXPECT_EQ(c().Texto(QStringLiteral("pessoa")), QStringLiteral("F"));
    EXPECT_EQ(c().Texto(QStringLiteral("sexo")), QStringLiteral("M"));
    EXPECT_EQ(c().Texto(QStringLiteral("credito")), QStringLiteral("P"));
    EXPECT_EQ(c().Texto(QStringLiteral("spc")), QStringLiteral("N"));
    // a private person: no ICMS contributor (an NF-e for a CPF as contributor is refused by the authority)
    EXPECT_EQ(c().Valor(QStringLiteral("contribuinte_icms")).toInt(), 9);
    EXPECT_EQ(c().Valor(QStringLiteral("codigo_pais")).toInt(), 1058);
    EXPECT_EQ(c().TextoLista(QStringLiteral("codigo_pais")).toUpper(), QStringLiteral("BRASIL"));
    EXPECT_EQ(c().Valor(QStringLiteral("data_cadastro")).toDate(), kHojeClientes);
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("cpf"));
    EXPECT_TRUE(c().Habilitado(QStringLiteral("cpf")));
    EXPECT_TRUE(c().Habilitado(QStringLiteral("rg")));
    EXPECT_FALSE(c().Habilitado(QStringLiteral("cnpj")));
    EXPECT_FALSE(c().Habilitado(QStringLiteral("fantasia")));
    // Switched F, J, F and J again: the ICMS default goes 9, 1, 9 with it, so it is worked out at
    // each change of pessoa and not just once for the new row.
    c().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("cnpj"));
    EXPECT_EQ(c().Valor(QStringLiteral("contribuinte_icms")).toInt(), 1);  // a company: a contributor by default
    c().SetValor(QStringLiteral("pessoa"), QStringLiteral("F"));
    EXPECT_EQ(c().Valor(QStringLiteral("contribuinte_icms")).toInt(), 9);
    c().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    EXPECT_TRUE(c().Habilitado(QStringLiteral("cnpj")));
    EXPECT_FALSE(c().Habilitado(QStringLiteral("cpf")));
    // Pins the number of searchable columns, so adding or removing one in the registry needs this
    // number changed too.
    EXPECT_EQ(c().OpcoesPesquisa().size(), 37);
    c().SetValor(QStringLiteral("nome"), QStringLiteral("EMPRESA NOVA"));
    ASSERT_TRUE(c().Salvar());
    EXPECT_GT(c().Valor(QStringLiteral("codigo")).toInt(), 0);  // the next code, under a lock
    EXPECT_EQ(c().Valor(QStringLiteral("renova_contrato")).toDate(), kHojeClientes);
    // Compared with the table's own count and not with a fixed number, so customers already in the
    // database don't matter.
    EXPECT_EQ(cad->TotalClientes(), conta(QStringLiteral("SELECT count(*) FROM clientes")));
}

// Each case goes through the same value twice: first on leaving the editor, then straight into a
// save, and both must refuse with the same message.
TEST_F(Clientes, DocumentsOnLeavingTheirEditors)
{
    // An empty mensagem means that nothing may be said; mantido tells whether the typed text
    // survives leaving the editor. A bad CPF or CNPJ is cleared, a bad IE stays. In 529.982.247-25
    // the first weighted sum is 295, which leaves 9 when divided by 11, so the digit is 11 - 9 =
    // 2; the second is 347, which leaves 6 and gives 5. Ending in 24 it must fail. The same IE
    // passes for SP and fails for MG, so the state takes part in the check.
    struct Caso { const char* coluna; const char* estado; const char* valor; const char* mensagem; bool mantido; } casos[] = {
        {"cpf", "", "529.982.247-25", "", true},
        {"cpf", "", "529.982.247-24", "CPF inválido !", false},
        {"cpf", "", "52998224725", "", true},
        {"cpf", "", "529.98A.247-25", "CPF inválido !", false},
        {"cpf", "", "..-", "", true},  // the empty mask says nothing
        {"cnpj", "", "11.222.333/0001-81", "", true},
        {"cnpj", "", "11.222.333/0001-82", "CNPJ inválido !", false},
        {"cnpj", "", "11222333000181", "", true},
        {"cnpj", "", "11.222.333/000A-81", "CNPJ inválido !", false},
        {"ie", "SP", "110.042.490.114", "", true},
        {"ie", "SP", "110042490114", "", true},
        {"ie", "SP", "ISENTO", "", true},
        {"ie", "SP", "110.042.490.115", "Inscrição Estadual inválida !", true},
        {"ie", "MG", "110.042.490.114", "Inscrição Estadual inválida !", true},
        {"ie", "SP", "ABC", "Inscrição Estadual inválida !", true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.valor);
        ASSERT_TRUE(c().Incluir());
        const QString col = QString::fromLatin1(k.coluna);
        // A new row is an individual, for whom the cnpj editor is disabled; the kind of person has
        // to change before the number is typed.
        if (col == QLatin1String("cnpj")) c().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
        // Set before the field is left, because the state decides how an IE is checked; the CPF
        // and CNPJ cases leave it empty.
        c().SetValor(QStringLiteral("nome_estado"), QString::fromLatin1(k.estado));
        c().SetValor(col, QString::fromLatin1(k.valor));
        cad->AoSairCampo(col);
        const QStringList m = mensagens();
        // Tests the first character, so this branch runs only for cases that carry a message.
        if (*k.mensagem) {
            // Fatal on purpose: first() must not be called on an empty list.
            ASSERT_EQ(m.size(), 1);
            EXPECT_TRUE(m.first().startsWith(QString::fromUtf8(k.mensagem))) << m.first().toStdString();
            EXPECT_EQ(c().FocoPedido(), col);
        } else {
            EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
        }
        // Checks both directions at once: for a cleared value the comparison is false and must
        // equal a false mantido, for a kept one both are true.
        EXPECT_EQ(c().Texto(col) == QString::fromLatin1(k.valor), k.mantido);
        // the save refuses what the editor refused
        c().SetValor(QStringLiteral("nome"), QStringLiteral("DOC"));
        // Typed again because leaving the editor may have cleared it; otherwise the save would
        // meet an empty document and have nothing to refuse.
        c().SetValor(col, QString::fromLatin1(k.valor));
        if (*k.mensagem) {
            EXPECT_FALSE(c().Salvar());
            EXPECT_TRUE(mensagens().first().startsWith(QString::fromUtf8(k.mensagem)));
        }
        // Drops the row whether or not the checks passed, and the call after it empties the
        // messages, so that the next case starts clean.
        c().Abandonar();
        mensagens();
    }
}

// A repeated CPF is a question and not a prohibition, it counts only other customers' rows, and a
// repeated CNPJ isn't asked about at all.
TEST_F(Clientes, DuplicatesAmongOtherCustomersOnly)
{
    const int primeiro = novo(QStringLiteral("PRIMEIRO"), QStringLiteral("529.982.247-25"));
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("SEGUNDO"));
    c().SetValor(QStringLiteral("cpf"), QStringLiteral("529.982.247-25"));
    // A No stops the save but keeps the new row in the form with the focus on the CPF, so the Yes
    // further down saves the same row without typing it again.
    caixas->answer(false);
    EXPECT_FALSE(c().Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CPF já cadastrado, deseja continuar assim mesmo?")});
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("cpf"));
    caixas->answer(true);
    EXPECT_TRUE(c().Salvar());
    mensagens();

    // changing the first: its own CPF asks nothing, another customer's does
    ASSERT_TRUE(cad->Pesquisar(0, QString::number(primeiro)));
    ASSERT_TRUE(c().Alterar());
    cad->AoSairCampo(QStringLiteral("cpf"));
    EXPECT_EQ(mensagens().size(), 1);  // the second customer has it too
    // With the second customer's CPF gone, the only row left with this number is the one being
    // changed. Silence now proves that a customer is not compared with itself.
    sql(QStringLiteral("UPDATE clientes SET cpf = NULL WHERE nome = 'SEGUNDO'"));
    cad->AoSairCampo(QStringLiteral("cpf"));
    EXPECT_TRUE(mensagens().isEmpty());
    c().Abandonar();

    // a new company with an existing CNPJ saves without a question
    sql(QStringLiteral("UPDATE clientes SET cnpj = '11.222.333/0001-81', pessoa = 'J' WHERE codigo = %1").arg(primeiro));
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    c().SetValor(QStringLiteral("nome"), QStringLiteral("OUTRA EMPRESA"));
    c().SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(c().Salvar());
    EXPECT_TRUE(mensagens().isEmpty());

    // the CNPJ search takes the key's digits, typed with or without the mask
    for (const char* chave : {"11222333000181", "11.222.333/0001-81"}) {
        // Both spellings must find two rows, the first customer and OUTRA EMPRESA, although the
        // numbers were entered with the mask.
        ASSERT_TRUE(cad->Pesquisar(c().OpcaoDaColuna(QStringLiteral("cnpj")), QString::fromLatin1(chave)));
        EXPECT_EQ(c().Linhas(), 2) << chave;
    }
    // The percent sign is no wildcard in this search: both stored numbers begin with 11, yet none
    // is listed.
    ASSERT_TRUE(cad->Pesquisar(c().OpcaoDaColuna(QStringLiteral("cnpj")), QStringLiteral("11%")));
    EXPECT_EQ(c().Linhas(), 0);
}

// Two stations register the same CPF at the same moment: neither saw the other's row when it
// checked, so neither asked; the second save finds it inside its own and is refused with the other
// customer's name instead of standing as an unasked duplicate; saved again, it asks as usual.
TEST_F(Clientes, SameCpfFromTwoStationsAtOnceIsToldNotDoubled)
{
    const QString cpf = QStringLiteral("111.444.777-35");
    // Shared by the two threads, hence atomic. gravando says that the other station has done its
    // insert and still holds its transaction open; gravou says whether its statements worked.
    std::atomic<bool> gravando{false};
    std::atomic<bool> gravou{false};
    std::thread outra([&] {
        const QString nome = QStringLiteral("clientes-outra-estacao");
        {
            // The thread opens a connection of its own because a Qt database connection may only
            // be used in the thread that created it. The inner block ends the lives of the
            // connection and its query before removeDatabase, which must not find them in use.
            QSqlDatabase o = qvrtest::openConnection(nome);
            QSqlQuery q(o);
            // what the registry's save does at that station: the code under its lock, the row written
            gravou = q.exec(QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE")) &&
                     q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_codigo_clientes'))")) &&
                     q.exec(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                           "'DA OUTRA ESTACAO', 'F', '%1' FROM clientes").arg(cpf));
            // Set even when a statement failed; otherwise the main thread would wait for it
            // forever. The failure itself is kept in gravou.
            gravando = true;
            // Holds the row uncommitted long enough for this station to type its customer and
            // begin its save, whose first check then can't see the other row.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            gravou = gravou && q.exec(QStringLiteral("COMMIT"));
            o.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    while (!gravando) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("DESTA ESTACAO"));
    c().SetValor(QStringLiteral("cpf"), cpf);
    // Empties the messages, so that what is compared after the save comes from the save alone.
    mensagens();
    const bool salvou = c().Salvar();
    // The thread writes gravou for the last time at its COMMIT, so it has to end before the value
    // is read.
    outra.join();
    ASSERT_TRUE(gravou);
    EXPECT_FALSE(salvou);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Este CPF acaba de ser cadastrado em outra estação, para DA OUTRA ESTACAO. "
                                                      "Salve de novo para decidir se cadastra assim mesmo.")});
    // One row only: the refused save left nothing behind. After the Yes below there are two.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM clientes WHERE cpf = '%1'").arg(cpf)).toInt(), 1);
    caixas->answer(true);
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CPF já cadastrado, deseja continuar assim mesmo?")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM clientes WHERE cpf = '%1'").arg(cpf)).toInt(), 2);
}

// With the three obligations on, the save names one missing field at a time and asks for the focus
// there.
TEST_F(Clientes, MandatoryFieldsByStation)
{
    parametros("obriga_cpf_cnpj, obriga_endereco, obriga_telefone=true, 'True', 'True'");
    ASSERT_TRUE(cad->Parametros().obrigaEndereco);
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("OBRIGADO"));
    // The rows follow the order in which the save checks. Each one gives the message expected
    // while its column is still empty and then the value that lets the next check be reached, so
    // moving a row breaks the test. coluna and foco differ in the last one: the focus goes to
    // telefone, but celular is filled.
    struct Passo { const char* coluna; QVariant valor; const char* mensagemAntes; const char* foco; } passos[] = {
        {"cpf", QStringLiteral("529.982.247-25"), "Obrigatório informar CPF!", "cpf"},
        {"endereco", QStringLiteral("RUA A"), "Obrigatório informar o Endereço!", "endereco"},
        {"numero", QStringLiteral("10"), "Obrigatório informar o  número!", "numero"},
        {"bairro", QStringLiteral("CENTRO"), "Obrigatório informar o Bairro!", "bairro"},
        {"cep", QStringLiteral("01001-000"), "Obrigatório informar o CEP!", "cep"},
        {"codigo_estado", 35, "Obrigatório informar o Estado!", "codigo_estado"},
        {"codigo_cidade", QStringLiteral("3550308"), "Obrigatório informar a Cidade!", "codigo_cidade"},
        {"celular", QStringLiteral("(11)98765-4321"), "Obrigatório informar pelo menos um Telefone!", "telefone"},
    };
    for (const auto& p : passos) {
        // Eight saves are refused, one for each row; only the one after the loop goes through.
        EXPECT_FALSE(c().Salvar()) << p.coluna;
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(p.mensagemAntes)});
        EXPECT_EQ(c().FocoPedido(), QString::fromLatin1(p.foco));
        c().SetValor(QString::fromLatin1(p.coluna), p.valor);
    }
    EXPECT_TRUE(c().Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();  // a mobile number alone is enough
    // Never typed: the registry found the name from the city code 3550308.
    EXPECT_EQ(c().Texto(QStringLiteral("nome_cidade")), QStringLiteral("SAO PAULO"));
}

// Choosing another country fills the state and the city by itself and closes the state editor; the
// customer can then be saved only with a document, here the rg.
TEST_F(Clientes, AForeignCustomerNeedsADocument)
{
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("JOHN SMITH"));
    c().SetValor(QStringLiteral("codigo_pais"), 639);  // Argentina
    EXPECT_EQ(c().Texto(QStringLiteral("nome_estado")), QStringLiteral("EX"));
    EXPECT_EQ(c().Texto(QStringLiteral("nome_cidade")), QStringLiteral("EXTERIOR"));
    EXPECT_FALSE(c().Habilitado(QStringLiteral("codigo_estado")));
    EXPECT_FALSE(c().Salvar());
    EXPECT_TRUE(mensagens().first().startsWith(QStringLiteral("Para Cadastrar um cliente extrangeiro")));
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("rg"));
    c().SetValor(QStringLiteral("rg"), QStringLiteral("P1234567"));
    EXPECT_TRUE(c().Salvar());
}

// The store credit can be changed only with the manager's consent, whether the user leaves its
// editor or saves straight from it.
TEST_F(Clientes, StoreCreditNeedsTheManagerAtSave)
{
    const int codigo = novo(QStringLiteral("CREDITO"));
    ASSERT_TRUE(c().Alterar());
    c().SetValor(QStringLiteral("credito_compra"), QStringLiteral("150.00"));
    // Makes the test shell answer the manager request with a refusal.
    shell->gerente = false;
    // AoSairCampo is not called here, so the refusal has to come from the save's own check.
    EXPECT_FALSE(c().Salvar());  // F7 straight from the editor
    EXPECT_EQ(mensagens().size(), 1);
    // The refused credit goes back to what it was, 0, which is why the next save passes without a
    // manager.
    EXPECT_EQ(c().Valor(QStringLiteral("credito_compra")).toDouble(), 0.0);
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = %1").arg(codigo)).toDouble(), 0.0);

    ASSERT_TRUE(c().Alterar());
    c().SetValor(QStringLiteral("credito_compra"), QStringLiteral("150.00"));
    shell->gerente = true;
    // Here the consent is given on leaving the editor, before the save.
    cad->AoSairCampo(QStringLiteral("credito_compra"));
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = %1").arg(codigo)).toDouble(), 150.0);

    // a sale writes the credit while the form edits the name: both stand
    ASSERT_TRUE(c().Alterar());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("CREDITO NOVO NOME"));
    // Goes through another connection, as a sale at another station would, while this form still
    // shows a credit of 150. The save must write the name without putting its older credit, points
    // and last purchase back.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 40, pontos = 7, ultima_compra = '2026-06-14' "
                                       "WHERE codigo = %1").arg(codigo), apoio::outroBanco());
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT nome || '/' || credito_compra || '/' || pontos FROM clientes WHERE codigo = %1").arg(codigo)).toString(),
              QStringLiteral("CREDITO NOVO NOME/40.00/7"));
    // a manager check asked on starting a change when the station wants it
    parametros("pedir_senha_para_alterar=true");
    // The registry was reopened by parametros, so the customer has to be found again before it can
    // be changed.
    ASSERT_TRUE(cad->Pesquisar(0, QString::number(codigo)));
    shell->gerente = false;
    // Refused before the change begins, with the focus asked for the incluir button.
    EXPECT_FALSE(c().Alterar());
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("incluir"));
}

// The store credit is a balance the sales move: a credit typed over one that a sale at another
// station moved while the customer was being changed here is refused (the sale's move is never
// undone by it); a change started after the move writes the typed credit.
TEST_F(Clientes, StoreCreditMovedByAnotherStationMeanwhileIsRefused)
{
    const int codigo = novo(QStringLiteral("CREDITO DISPUTADO"));
    sql(QStringLiteral("UPDATE clientes SET credito_compra = 100 WHERE codigo = %1").arg(codigo));
    ASSERT_TRUE(cad->Pesquisar(0, QString::number(codigo)));
    // moved after the search, before the change starts: the change starts from the stored row
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = credito_compra - 10 WHERE codigo = %1").arg(codigo),
                        apoio::outroBanco());
    ASSERT_TRUE(c().Alterar());
    // 90 and not the 100 that the search had read: Alterar reads the row again, and this is the
    // value the save compares with later.
    EXPECT_EQ(c().Valor(QStringLiteral("credito_compra")).toDouble(), 90.0);
    shell->gerente = true;
    c().SetValor(QStringLiteral("credito_compra"), QStringLiteral("150.00"));
    cad->AoSairCampo(QStringLiteral("credito_compra"));
    // From 90 to 60 behind the form's back; the 150 typed here was decided on a balance that no
    // longer exists.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = credito_compra - 30 WHERE codigo = %1").arg(codigo),
                        apoio::outroBanco());
    mensagens();
    EXPECT_FALSE(c().Salvar());
    const QStringList ditas = mensagens();
    ASSERT_EQ(ditas.size(), 1);
    EXPECT_EQ(ditas.last(), QStringLiteral("O Crédito Compra deste cliente mudou em outra estação enquanto era alterado aqui "
                                           "(de 90,00 para 60,00) e não foi gravado: abandone a alteração e altere-o de novo."));
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("credito_compra"));
    // The refusal leaves the change open, so the user decides when to abandon it, and the stored
    // 60 stays untouched.
    EXPECT_TRUE(c().Editando());
    EXPECT_EQ(valor(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = %1").arg(codigo)).toDouble(), 60.0);

    c().Abandonar();
    // Starts again from the stored 60, which nobody moves this time, so the 120 is written.
    ASSERT_TRUE(c().Alterar());
    c().SetValor(QStringLiteral("credito_compra"), QStringLiteral("120.00"));
    cad->AoSairCampo(QStringLiteral("credito_compra"));
    EXPECT_TRUE(c().Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = %1").arg(codigo)).toDouble(), 120.0);
}

// Each renewal adds 12 months to the contract date: from an empty date to today plus 12, then 24,
// then 36. Renewing an empty date leaves no row in clientes_renovacao; the later ones leave one
// each, and the question appears once a row for the month exists.
TEST_F(Clientes, RenewalTwiceInAMonthAsks)
{
    novo(QStringLiteral("RENOVA"));
    const int codigo = c().Valor(QStringLiteral("codigo")).toInt();
    ASSERT_TRUE(c().Alterar());
    // Emptied because saving a new customer fills it with today's date, and the first renewal is
    // to start from no date at all.
    c().SetValor(QStringLiteral("renova_contrato"), QVariant());
    ASSERT_TRUE(cad->Renovar());
    EXPECT_EQ(c().Valor(QStringLiteral("renova_contrato")).toDate(), kHojeClientes.addMonths(12));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM clientes_renovacao WHERE codigo_cliente = %1").arg(codigo)), 0);
    ASSERT_TRUE(cad->Renovar());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(c().Valor(QStringLiteral("renova_contrato")).toDate(), kHojeClientes.addMonths(24));
    caixas->answer(false);
    // A No returns false and must leave the date at 24 months, as the final date of 36 confirms.
    EXPECT_FALSE(cad->Renovar());
    EXPECT_EQ(mensagens().size(), 1);
    caixas->answer(true);
    EXPECT_TRUE(cad->Renovar());
    // Counted before the form is saved: Renovar writes its history rows itself, while the new
    // contract date waits for Salvar.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM clientes_renovacao WHERE codigo_cliente = %1").arg(codigo)), 2);
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT renova_contrato FROM clientes WHERE codigo = %1").arg(codigo)).toDate(), kHojeClientes.addMonths(36));
}

// The linked codes and their names, the search remembered for each user, and the completion and
// look-up of addresses.
TEST_F(Clientes, LinksSearchMemoryAndCompletion)
{
    const int cobrador = valor(QStringLiteral("INSERT INTO cobradores (nome) VALUES ('COBRA') RETURNING codigo")).toInt();
    ASSERT_TRUE(c().Incluir());
    // codigoDepois is what must remain in the code field. An unknown code is told and removed, an
    // empty one and 0 are accepted silently. The partner link returns to 0 where the collector and
    // the seller links become empty, so the two kinds of link can't share one expected value.
    struct Caso { const char* coluna; const char* codigo; const char* nomeCol; const char* nome; const char* codigoDepois; bool aviso; } casos[] = {
        {"codigo_cobrador", "", "nome_cobrador", "SEM NENHUM VINCULO", "", false},
        {"codigo_cobrador", "XYZ", "nome_cobrador", "SEM NENHUM VINCULO", "", true},
        {"codigo_cobrador", "0", "nome_cobrador", "SEM NENHUM VINCULO", "0", false},
        {"codigo_vincula_parceiro", "ABC", "edtparceiro", "SEM NENHUM VINCULO", "0", true},
        {"codigo_vincula_parceiro", "", "edtparceiro", "SEM NENHUM VINCULO", "0", false},
        {"vincula_vendedor", "999999", "nome_vincula_vendedor", "SEM NENHUM VINCULO", "", true},
    };
    for (const auto& k : casos) {
        c().SetValor(QString::fromLatin1(k.coluna), QString::fromLatin1(k.codigo));
        EXPECT_EQ(c().Texto(QString::fromLatin1(k.nomeCol)), QString::fromLatin1(k.nome)) << k.coluna << k.codigo;
        EXPECT_EQ(c().Texto(QString::fromLatin1(k.coluna)), QString::fromLatin1(k.codigoDepois)) << k.coluna << k.codigo;
        EXPECT_EQ(mensagens().size(), k.aviso ? 1 : 0) << k.coluna << k.codigo;
    }
    c().SetValor(QStringLiteral("codigo_cobrador"), cobrador);
    EXPECT_EQ(c().Texto(QStringLiteral("nome_cobrador")), QStringLiteral("COBRA"));
    c().Abandonar();

    // the search column and text, per user
    shell->usuario = QStringLiteral("MARIA");
    cad->Pesquisar(1, QStringLiteral("CRED"));
    // A second registry on the same database: finding the search of the first one here proves that
    // it is stored outside the object, under the user's name.
    CadastroClientes outro(db());
    outro.Abrir();
    EXPECT_EQ(outro.OpcaoPesquisaSalva(), 1);
    EXPECT_EQ(outro.ChavePesquisaSalva(), QStringLiteral("CRED"));
    shell->usuario = QStringLiteral("JOAO");
    // Opened again because the user changed; JOAO has no search of his own and must not get
    // MARIA's.
    outro.Abrir();
    EXPECT_EQ(outro.ChavePesquisaSalva(), QString());

    sql(QStringLiteral("INSERT INTO enderecos (endereco, bairro, nome_estado, cep) VALUES ('RUA 100% LIVRE', 'VILA_NOVA', 'SP', '01001-000'), "
                       "('RUA 1000', 'VILANOVA', 'SP', '02002-000')"));
    // The typed percent sign and underscore count as plain characters. As LIKE wildcards, "RUA
    // 100%" would also fit RUA 1000 and "VILA_" would also fit VILANOVA.
    EXPECT_EQ(cad->Completar(QStringLiteral("endereco"), QStringLiteral("RUA 100%")), QStringLiteral("RUA 100% LIVRE"));
    EXPECT_EQ(cad->Completar(QStringLiteral("bairro"), QStringLiteral("VILA_")), QStringLiteral("VILA_NOVA"));
    EXPECT_EQ(cad->Completar(QStringLiteral("bairro"), QStringLiteral("VILAX")), QString());
    // The name is not among the columns that get completed, so the answer is empty.
    EXPECT_EQ(cad->Completar(QStringLiteral("nome"), QStringLiteral("A")), QString());

    // the street look-up copies the address
    ASSERT_TRUE(c().Incluir());
    const QVariant cod = valor(QStringLiteral("SELECT codigo FROM enderecos WHERE endereco = 'RUA 1000'"));
    // Queues the row that the test shell will return as the user's choice when the look-up opens.
    shell->escolhas.push_back(QVariantMap{{QStringLiteral("codigo"), cod}});
    ASSERT_TRUE(cad->EscolherEndereco(false));
    EXPECT_EQ(c().Texto(QStringLiteral("endereco")), QStringLiteral("RUA 1000"));
    EXPECT_EQ(c().Texto(QStringLiteral("cep")), QStringLiteral("02002-000"));
    EXPECT_EQ(c().Texto(QStringLiteral("nome_estado")), QStringLiteral("SP"));
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("bairro"));
    c().Abandonar();
}

// The analysis is worked out from the customer's titles alone, and confirming it must touch
// neither the other columns nor the change open in the form.
TEST_F(Clientes, CreditAnalysisReadsTitlesAndConfirmsFourColumns)
{
    const int codigo = novo(QStringLiteral("ANALISE"));
    // Dates are counted back from today: recebidoHa days to the receipt, and atraso days more to
    // the due date. (250, 10) was received 250 days ago, 10 days late. For an open title the
    // receipt stays null and recebidoHa is 0, so atraso is how long it has been overdue today.
    auto titulo = [&](const char* valor, int recebidoHa, int atraso, bool pago) {
        const QDate receb = kHojeClientes.addDays(-recebidoHa);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, valor_recebido, vencimento, data_recebimento, recebido) "
                                           "VALUES (:c, :v, :vr, :venc, :rec, :r)"),
                            {{QStringLiteral(":c"), codigo}, {QStringLiteral(":v"), QString::fromLatin1(valor)},
                             {QStringLiteral(":vr"), pago ? QVariant(QString::fromLatin1(valor)) : QVariant()},
                             {QStringLiteral(":venc"), receb.addDays(-atraso)},
                             {QStringLiteral(":rec"), pago ? QVariant(receb) : QVariant()},
                             {QStringLiteral(":r"), pago ? QStringLiteral("S") : QStringLiteral("N")}},
                            db());
    };
    titulo("500.00", 250, 10, true);
    AnaliseCredito a = AnalisaCredito(codigo, kHojeClientes, db());
    EXPECT_EQ(a.Situacao(), QStringLiteral("1500(A)"));
    EXPECT_EQ(a.Informacao(), QStringLiteral("500,00 (A) 250"));
    titulo("300.00", 0, 200, false);  // open 200 days past its due date
    a = AnalisaCredito(codigo, kHojeClientes, db());
    EXPECT_EQ(a.classe12, QStringLiteral("O"));
    // The overdue title changes the class from A to O, and the figure falls from 1500 to 250 with
    // it.
    EXPECT_EQ(a.Situacao(), QStringLiteral("250(O)"));
    titulo("1000.00", 10, 0, true);
    a = AnalisaCredito(codigo, kHojeClientes, db());
    // 1.500,00 is 500 + 1000: the open 300 is not part of this sum.
    EXPECT_EQ(a.Informacao(), QStringLiteral("1.500,00 (O) 750"));

    // the form edits the name meanwhile: the confirmation writes its four columns and nothing else
    ASSERT_TRUE(c().Alterar());
    c().SetValor(QStringLiteral("nome"), QStringLiteral("NAO GRAVAR"));
    ConfirmaAnaliseCredito(codigo, a, kHojeClientes, db());
    EXPECT_EQ(valor(QStringLiteral("SELECT nome || '|' || limite || '|' || situacao || '|' || informacao || '|' || data FROM clientes "
                                   "WHERE codigo = %1").arg(codigo)).toString(),
              QStringLiteral("ANALISE|750.00|750(O)|1.500,00 (O) 750|2026-06-15"));
    c().Abandonar();
    // A code that matches no customer must raise an exception instead of quietly updating nothing.
    EXPECT_THROW(ConfirmaAnaliseCredito(999999, a, kHojeClientes, db()), Exception);
}

// One set of rows feeds all the tabs, so each query has to leave out what belongs to the others as
// well as find its own.
TEST_F(Clientes, HistoryTabsFromOneFixture)
{
    const int codigo = novo(QStringLiteral("HISTORICO"));
    const QString c0 = QString::number(codigo);
    // One open title 10 days overdue, one open but not yet due and one already received. The open
    // tab must show two and the overdue tab one.
    sql(QStringLiteral("INSERT INTO receber (lancamento, codigo_cliente, documento, emissao, vencimento, valor, recebido) VALUES "
                       "(900001, %1, 11, '2026-05-01', '2026-06-05', 100, 'N'), (900002, %1, 12, '2026-05-01', '2026-07-05', 50, 'N'), "
                       "(900003, %1, 13, '2026-04-01', '2026-05-01', 70, 'S')").arg(c0));
    for (int i = 1; i <= 17; ++i)
        sql(QStringLiteral("INSERT INTO caimov1 (data, codigo_cliente, total, estornado) VALUES ('2026-01-%1', %2, 10, 'N')")
                .arg(i, 2, 10, QLatin1Char('0')).arg(c0));
    // Repeats 17 January and adds a reversed movement in February. That makes 17 different dates,
    // of which 15 are listed, and the reversed one would come first if it weren't left out.
    sql(QStringLiteral("INSERT INTO caimov1 (data, codigo_cliente, total, estornado) VALUES ('2026-01-17', %1, 10, 'N'), ('2026-02-01', %1, 99, 'S')").arg(c0));
    const QString lanc = valor(QStringLiteral("SELECT max(lancamento) FROM caimov1 WHERE estornado = 'N'")).toString();
    // Ties a cash movement to the received title 900003, which is how the detailed form of the
    // first tab reaches document 13.
    sql(QStringLiteral("INSERT INTO caimov2 (lancamento, lanc_receber) VALUES (%1, 900003)").arg(lanc));
    // Sale 800003 has lancado N and both kinds of cheque, so it would show up in several tabs if
    // one of them forgot to check for posting. 800002 has the higher number but the earlier date,
    // to tell order of issue from order of number.
    sql(QStringLiteral("INSERT INTO vendas1 (numero, emissao, documento, codigo_cliente, nome_cliente, total, cheque_bom, cheque_pre, lancado) VALUES "
                       "(800001, '2026-03-02', 1, %1, 'HISTORICO', 30, 30, NULL, 'S'), (800002, '2026-03-01', 2, %1, 'HISTORICO', 20, NULL, 20, 'S'), "
                       "(800003, '2026-03-03', 3, %1, 'HISTORICO', 99, 99, 99, 'N')").arg(c0));
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
                       "(800001, 7, 'SABAO', 1, 30, 30), (800003, 8, 'NAO LANCADO', 1, 99, 99)"));
    sql(QStringLiteral("INSERT INTO nota1 (emissao, natureza, codigo_cliente, valor_nota) VALUES ('2026-03-05', 'VENDA', %1, 30)").arg(c0));

    // Runs the query anew at each call, always for this customer and the fixed date, so the
    // overdue days stay the same.
    auto linhas = [&](int aba, bool detalhado = false) { return ConsultaHistorico(aba, codigo, detalhado, kHojeClientes, db()); };
    EXPECT_EQ(linhas(0).size(), 15);  // the 15 latest dates, repeated date and total once
    EXPECT_EQ(linhas(0).first().value(QStringLiteral("data_recebimento")).toDate(), QDate(2026, 1, 17));
    ASSERT_EQ(linhas(0, true).size(), 1);
    EXPECT_EQ(linhas(0, true).first().value(QStringLiteral("documento")).toInt(), 13);
    EXPECT_EQ(linhas(1).size(), 2);
    const auto atraso = linhas(2);
    ASSERT_EQ(atraso.size(), 1);
    EXPECT_EQ(atraso.first().value(QStringLiteral("dia")).toInt(), 10);  // whole days past due
    EXPECT_EQ(linhas(3).size(), 1);
    EXPECT_EQ(linhas(4).size(), 1);  // the unposted sale's cheques are not listed
    EXPECT_EQ(linhas(5).size(), 1);
    ASSERT_EQ(linhas(6).size(), 1);
    EXPECT_EQ(linhas(6).first().value(QStringLiteral("nome_produto")).toString(), QStringLiteral("SABAO"));
    const auto vendas = linhas(7);
    ASSERT_EQ(vendas.size(), 2);
    EXPECT_EQ(vendas.first().value(QStringLiteral("numero")).toInt(), 800002);  // in order of issue
    EXPECT_EQ(linhas(8).size(), 0);
    // Each tab must define columns to show, including those for which this fixture has no rows.
    for (int i = 0; i < kAbasHistorico; ++i) EXPECT_FALSE(AbaDoHistorico(i, false).colunas.isEmpty()) << i;
}

// The look-up's answer fills the form, and no answer leaves it as it is.
TEST_F(Clientes, CompanyFilledFromThePublicLookUp)
{
    ASSERT_TRUE(c().Incluir());
    c().SetValor(QStringLiteral("pessoa"), QStringLiteral("J"));
    c().SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    // The answer that the test shell will give. It has only names for the state and the city, no
    // codes.
    shell->publica = QVariantMap{{QStringLiteral("nome"), QStringLiteral("EMPRESA TESTE LTDA")}, {QStringLiteral("fantasia"), QStringLiteral("TESTE")},
                                 {QStringLiteral("endereco"), QStringLiteral("RUA DAS FLORES")}, {QStringLiteral("numero"), QStringLiteral("10")},
                                 {QStringLiteral("bairro"), QStringLiteral("CENTRO")}, {QStringLiteral("cep"), QStringLiteral("01001-000")},
                                 {QStringLiteral("email"), QStringLiteral("A@B.COM")}, {QStringLiteral("uf"), QStringLiteral("SP")},
                                 {QStringLiteral("municipio"), QStringLiteral("SAO PAULO")}};
    cad->BuscarDadosPublicos();
    // The call as the test shell recorded it: 1 for a company, then the number with its mask.
    EXPECT_EQ(shell->chamadas.last(), QStringLiteral("ConsultaPublica:1:11.222.333/0001-81"));
    EXPECT_EQ(c().Texto(QStringLiteral("nome")), QStringLiteral("EMPRESA TESTE LTDA"));
    EXPECT_EQ(c().Texto(QStringLiteral("endereco")), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(c().Texto(QStringLiteral("cep")), QStringLiteral("01001-000"));
    // SP and SAO PAULO were turned into the codes 35 and 3550308, which are what the customer's
    // record links by.
    EXPECT_EQ(c().Valor(QStringLiteral("codigo_estado")).toInt(), 35);
    EXPECT_EQ(c().Valor(QStringLiteral("codigo_cidade")).toInt(), 3550308);
    EXPECT_EQ(c().FocoPedido(), QStringLiteral("ie"));
    // abandoned: nothing changes
    shell->publica.reset();
    c().SetValor(QStringLiteral("nome"), QStringLiteral("OUTRA"));
    cad->BuscarDadosPublicos();
    EXPECT_EQ(c().Texto(QStringLiteral("nome")), QStringLiteral("OUTRA"));
    c().Abandonar();
    // a person's look-up is not in this version
    ServicosShell padrao;
    EXPECT_FALSE(padrao.ConsultaPublica(false, QStringLiteral("529.982.247-25")));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Consulta de CPF: não disponível nesta versão ainda.")});
}

// The picture taken ends up in the record as image data, reduced to the size the registry keeps.
TEST_F(Clientes, WebCamLoadsThePictureFittedByTheRegistry)
{
    const int codigo = novo(QStringLiteral("CLIENTE FOTO"));
    QTemporaryDir pasta;
    const QString arq = pasta.filePath(QStringLiteral("imagem_cadastrocliente.jpeg"));
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(arq, "JPEG"));
    // The path that the test shell returns as the picture just taken.
    shell->webcam = arq;
    // outside an alteration the registry asks first; a No leaves the record alone
    caixas->answer(false);
    cad->WebCam();
    EXPECT_TRUE(c().Valor(QStringLiteral("imagem")).isNull());
    // With a change already open the picture goes straight into the field.
    ASSERT_TRUE(c().Alterar());
    cad->WebCam();
    EXPECT_EQ(shell->chamadas.last(), QStringLiteral("WebCam:C"));
    const QImage lida = QImage::fromData(c().Valor(QStringLiteral("imagem")).toByteArray());
    // The proportions are kept: at a width of 206 the 300 rows become 300 * 206 / 400 = 154.5, cut
    // to 154.
    EXPECT_EQ(lida.size(), QSize(206, 154));
    EXPECT_TRUE(c().Salvar());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM clientes WHERE imagem IS NOT NULL AND codigo = %1").arg(codigo)), 1);
}

// With no box installed the customer registry and the shell's defaults tell and ask through the
// interlocutor handed to them: a second renewal in the month is written only after a yes, a bad CPF
// is cleared, the bureau is not asked without the document, a missing feature says so.
TEST_F(Clientes, ToldAndAskedThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    const int codigo = novo(QStringLiteral("CLIENTE ROTEIRO"));
    // Takes the test's message boxes away, so everything said from here on has to pass through
    // quem.
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    cad->usarInterlocutor(quem);
    // Compares addresses: the controller must use this very object and not a copy, or its messages
    // would be missing from the script.
    EXPECT_EQ(&c().interlocutor(), &quem);
    ASSERT_TRUE(c().Alterar());
    // Prepares the first case: renewing from an empty date and once more leaves exactly one
    // history row for this month, so the next renewal asks.
    c().SetValor(QStringLiteral("renova_contrato"), QVariant());
    ASSERT_TRUE(cad->Renovar());
    ASSERT_TRUE(cad->Renovar());
    ServicosShell padrao;
    padrao.usarInterlocutor(quem);
    const QString segunda = QStringLiteral("Já foi gerada uma renovação para este cliente esse mês, deseja renovar  novamente?");
    auto renovacoes = [&] { return conta(QStringLiteral("SELECT count(*) FROM clientes_renovacao WHERE codigo_cliente = %1").arg(codigo)); };
    // An empty resposta loads no answer, for cases that only tell something. falas is the whole
    // exchange expected, with its kind, and feito is what acao must return.
    struct Caso {
        const char* nome;
        std::optional<bool> resposta;
        std::function<bool()> acao;
        apoio::Falas falas;
        bool feito;
    } casos[] = {
        {"segunda renovação, Não", false, [&] { return cad->Renovar() || renovacoes() != 1; }, {{Tipo::Pergunta, segunda}}, false},
        {"segunda renovação, Sim", true, [&] { return cad->Renovar() && renovacoes() == 2; }, {{Tipo::Pergunta, segunda}}, true},
        {"CPF inválido", {}, [&] {
             // The right check digits for this number would be 09, so leaving the editor must
             // empty the field.
             c().SetValor(QStringLiteral("cpf"), QStringLiteral("123.456.789-00"));
             cad->AoSairCampo(QStringLiteral("cpf"));
             return c().Valor(QStringLiteral("cpf")).isNull();
         },
         {{Tipo::Aviso, QStringLiteral("CPF inválido !")}}, true},
        {"bureau sem CPF", {}, [&] {
             // Without a CPF the focus goes to its editor, and the list of the shell's calls must
             // show that the bureau was never reached.
             cad->ConsultarBureau();
             return c().FocoPedido() == QLatin1String("cpf") && !shell->chamadas.join(QLatin1Char(' ')).contains(QLatin1String("Bureau"));
         },
         {{Tipo::Alerta, QStringLiteral("CPF não informado")}}, true},
        {"consulta de CPF", {}, [&] { return padrao.ConsultaPublica(false, QStringLiteral("529.982.247-25")).has_value(); },
         {{Tipo::Aviso, QStringLiteral("Consulta de CPF: não disponível nesta versão ainda.")}}, false},
    };
    // The order matters for the two renewals: the No must leave one history row, and the Yes then
    // has to bring the count to two.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // Clears what the previous case said before a new answer is loaded, so falas holds this
        // case's exchange alone.
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
    }
    c().Abandonar();
}
