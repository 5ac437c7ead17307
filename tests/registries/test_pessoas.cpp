// Sellers (the identification number keyed and unique under one lock, the pharmacy password
// protected, the user link, defaults, photo, working hours), partners and their coupon quotas,
// animals (breeds by species, copied names, keeper, diary) and eyeglass prescriptions.
#include "apoio.h"

#include "platform/segredos.h"
#include "registries/cadastros/animais.h"
#include "registries/cadastros/parceiros.h"
#include "registries/cadastros/receitas.h"
#include "registries/cadastros/vendedores.h"
#include "registries/controlador.h"
#include "registries/relatorios/impressoes.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace registries;

namespace {

// A valid CPF: a seller is saved only with its document.
const QString kCpfVendedor = QStringLiteral("529.982.247-25");

// Ground shared by the tests below, built on apoio::Base, whose helpers (db, sql, valor, conta,
// mensagens, caixas) they use. Reading mensagens() also empties it, so an expected list holds just
// what was said since the previous read, and a bare call throws away what the next check must not
// see.
class Pessoas : public apoio::Base {
protected:
    // An override replaces the base version, so without the explicit Base::SetUp() call its
    // preparation would not run. It goes first because the sql below needs the test database
    // ready.
    void SetUp() override
    {
        Base::SetUp();
        // IF NOT EXISTS leaves a user table that is already in the database untouched, with its
        // own columns and rows.
        sql(QStringLiteral("CREATE TABLE IF NOT EXISTS UCTabUsers (UCIdUser SERIAL PRIMARY KEY, UCUserName VARCHAR(60), "
                           "UCLogin VARCHAR(30) NOT NULL, UCPassword VARCHAR(250))"));
    }

    // A new seller saved with the number typed (empty: none); its code, or invalid when refused.
    QVariant novoVendedor(ControladorRegistro& c, const QString& nome, const QString& numero)
    {
        // Opened once and then reused, so one controller can create several sellers in a row, as
        // the identification number test does.
        if (!c.Aberto()) c.Abrir();
        EXPECT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("nome"), nome);
        // The sellers made here share one CPF. ANA and DITO are both saved with it, so a refusal
        // between two sellers comes from the number typed and not from a repeated document.
        c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
        c.SetValor(kSenhaIdentificador, numero);
        // A refused save leaves the insertion pending. Abandoning it lets the next call start a
        // new record, and the messages stay unread so that the caller can check why it was
        // refused.
        if (!c.Salvar()) {
            c.Abandonar();
            return {};
        }
        // The invalid QVariant of the refused path is what callers test with isValid(); a saved
        // seller gives the code of the record that is still current.
        return c.Valor(QStringLiteral("codigo"));
    }
};

// One pending record is carried through the whole test: its defaults, its refused saves and
// finally the accepted one. The order of the steps therefore matters, since each starts from the
// values the earlier ones left.
TEST_F(Pessoas, SellerStartsWithTheWorkingHourDefaults)
{
    ControladorRegistro c(CadastroVendedores(), db());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("cpf"));
    // Expected values mix text with a number, so both sides are compared as text: 220 matches
    // whether the field holds an integer or a string.
    const std::pair<const char*, QVariant> esperados[] = {
        {"tipo_pessoa", QStringLiteral("F")},        {"hora_entrada_antes", QStringLiteral("08:00:00")},
        {"carga_horario_diaria", QStringLiteral("08:00:00")}, {"hora_entrada_sabado", QStringLiteral("08:00:00")},
        {"carga_horario_sabado", QStringLiteral("04:00:00")}, {"carga_horaria_mensal", 220}};
    for (const auto& [col, v] : esperados) EXPECT_EQ(c.Valor(QString::fromLatin1(col)).toString(), v.toString()) << col;
    EXPECT_TRUE(c.Habilitado(QStringLiteral("cpf")));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("cnpj")));
    // The person type decides which document can be typed: F opens cpf and closes cnpj, J closes
    // cpf. The CNPJ typed below depends on this switch coming first.
    c.SetValor(QStringLiteral("tipo_pessoa"), QStringLiteral("J"));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("cpf")));
    // Fourteen ones have the right length but wrong check digits. The first twelve, weighted 5 4 3
    // 2 9 8 7 6 5 4 3 2, add up to 58; 58 mod 11 is 3, so the first check digit would have to be
    // 8. The field refuses the value as it is set and stays null.
    c.SetValor(QStringLiteral("cnpj"), QStringLiteral("11.111.111/1111-11"));
    EXPECT_TRUE(c.Valor(QStringLiteral("cnpj")).isNull());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("CNPJ inválido !")});
    // a seller without a name is not saved, the name asked for
    mensagens();
    // Both documents are still empty here, yet just the name is asked for: the save stops at its
    // first refusal and puts the focus on that field.
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informe o Nome do vendedor !")});
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("nome"));
    // nor one without its document: the CPF of a person, the CNPJ of a company
    c.SetValor(QStringLiteral("nome"), QStringLiteral("SEM DOCUMENTO"));
    // J comes before F on purpose for what follows: the loop leaves the record as a person, which
    // is the state the CPF typed after it needs.
    const struct {
        const char* pessoa;
        const char* mensagem;
        const char* campo;
    } documentos[] = {{"J", "Informe o CNPJ do vendedor !", "cnpj"}, {"F", "Informe o CPF do vendedor !", "cpf"}};
    for (const auto& d : documentos) {
        c.SetValor(QStringLiteral("tipo_pessoa"), QString::fromLatin1(d.pessoa));
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(d.mensagem)});
        EXPECT_EQ(c.FocoPedido(), QString::fromLatin1(d.campo));
    }
    // Three saves have been refused by now, two of them with this name, and none may have left a
    // row behind.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM vendedores WHERE nome = 'SEM DOCUMENTO'")), 0);
    // The same pending record is completed and saved, which shows that a refusal keeps the
    // insertion open with what was already typed.
    c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
    EXPECT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    // the secrets are neither searched nor listed
    EXPECT_EQ(c.OpcaoDaColuna(QStringLiteral("senha")), -1);
    // The prefix covers both secret columns, senha and senhafp.
    for (const auto& g : c.ColunasGrade()) EXPECT_FALSE(g.coluna.startsWith(QLatin1String("senha")));
}

// The number is stored as a keyed digest, and the same number gives the same digest. That is what
// lets a duplicate, and later the manager's release, be found by comparing stored values.
TEST_F(Pessoas, IdentificationNumberIsKeyedUniqueAndNeverShownBack)
{
    ControladorRegistro c(CadastroVendedores(), db());
    const QVariant ana = novoVendedor(c, QStringLiteral("ANA"), QStringLiteral("4321"));
    ASSERT_TRUE(ana.isValid()) << mensagens().join(QLatin1Char('|')).toStdString();
    // Read straight from the table, since the controller does not give the number back. It is kept
    // for the end of the test, where the stored value must still be the same.
    const QString guardada = valor(QStringLiteral("SELECT senha FROM vendedores WHERE codigo = %1").arg(ana.toInt())).toString();
    EXPECT_TRUE(guardada.startsWith(QLatin1String("hmac:")));
    EXPECT_EQ(guardada, UFuncoesUsuarios::ChaveSenhaIdentificadora(QStringLiteral("4321")));
    // another seller with the same number is refused and nothing of it is kept
    const int antes = conta(QStringLiteral("SELECT count(*) FROM vendedores"));
    // The helper abandons the refused record, so the controller is free for the next seller and
    // the row count must not have moved.
    EXPECT_FALSE(novoVendedor(c, QStringLiteral("BIA"), QStringLiteral("4321")).isValid());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Já existe um senha de identificação cadastrada, verifique!")});
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM vendedores")), antes);
    // a number an earlier release left in clear counts too
    sql(QStringLiteral("INSERT INTO vendedores (nome, senha) VALUES ('ANTIGO', '0777')"));
    // The row in clear holds 0777 and 777 is typed: the refusal shows that old clear values are
    // compared as numbers, with leading zeros making no difference.
    EXPECT_FALSE(novoVendedor(c, QStringLiteral("CAIO"), QStringLiteral("777")).isValid());
    mensagens();
    // no number: no check; the own number typed again: accepted; an empty editor keeps it
    EXPECT_TRUE(novoVendedor(c, QStringLiteral("DITO"), QString()).isValid());
    // DITO is the current record after the last insertion, so ANA has to be found again by her
    // code before she can be altered.
    ASSERT_TRUE(c.Pesquisar(0, ana.toString()));
    ASSERT_TRUE(c.Alterar());
    EXPECT_TRUE(c.Texto(kSenhaIdentificador).isEmpty());  // never shown back
    // The duplicate check has to leave the seller's own row out; otherwise she would collide with
    // the number she already holds.
    c.SetValor(kSenhaIdentificador, QStringLiteral("4321"));
    EXPECT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("email"), QStringLiteral("ana@loja"));
    // The number's editor is empty during this save. Empty means unchanged and not erased, so an
    // edit of the e-mail alone must leave the stored digest as it was.
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT senha FROM vendedores WHERE codigo = %1").arg(ana.toInt())).toString(), guardada);
    // the manager release finds her by the number
    QString login;
    // The lookup works on the database handed over here. No access control is needed for it, hence
    // the null.
    UFuncoesUsuarios::Iniciar(nullptr, db());
    EXPECT_EQ(UFuncoesUsuarios::VerficaUsuarioSenhaIdentificadora(QStringLiteral("4321"), &login), 1);
    // letters are refused before the save
    ASSERT_TRUE(c.Alterar());
    // The refusal leaves the alteration open, so it is abandoned afterwards and ANA keeps her
    // number.
    c.SetValor(kSenhaIdentificador, QStringLiteral("12a"));
    EXPECT_FALSE(c.Salvar());
    c.Abandonar();
    mensagens();
}

// Two threads play two stations that save the same new number at the same moment. Checking first
// and inserting afterwards would let both through, so the check and the write must be one step for
// the database.
TEST_F(Pessoas, TwoStationsSavingOneNumberStoreItOnce)
{
    std::atomic<int> salvos{0};
    std::atomic<int> prontos{0};
    // The station number goes into the connection name because Qt knows connections by name: two
    // threads using one name would replace each other's connection.
    auto estacao = [&](int n) {
        const QString nome = QStringLiteral("estacao_vendedor_%1").arg(n);
        {
            // Qt wants a connection used in the thread that created it, so each station opens its
            // own. The inner block ends the controller and this handle before removeDatabase,
            // which must not run while the connection is still in use.
            QSqlDatabase banco = qvrtest::openConnection(nome);
            ControladorRegistro c(CadastroVendedores(), banco);
            c.Abrir();
            c.Incluir();
            c.SetValor(QStringLiteral("nome"), QStringLiteral("ESTACAO %1").arg(n));
            c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
            c.SetValor(kSenhaIdentificador, QStringLiteral("98765"));
            // A meeting point: each station counts itself in and spins until both are there, so
            // the two saves start almost together. The 2 must match the number of threads started,
            // or the wait would not end or would not hold them.
            ++prontos;
            while (prontos.load() < 2) std::this_thread::yield();
            if (c.Salvar()) ++salvos;
        }
        QSqlDatabase::removeDatabase(nome);
    };
    // Both threads capture the counters by reference, so they are joined before the counters are
    // read and before the test returns.
    std::thread a(estacao, 1), b(estacao, 2);
    a.join();
    b.join();
    // Counted on both sides: one station was told its save worked, and one row holds the number's
    // digest. Either count alone could hide a station that was told the wrong thing.
    EXPECT_EQ(salvos.load(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM vendedores WHERE senha = '%1'")
                        .arg(UFuncoesUsuarios::ChaveSenhaIdentificadora(QStringLiteral("98765")))),
              1);
    // The station that lost was given a message, discarded here because the outcome is already
    // checked by the counts.
    mensagens();
}

// Unlike the identification number, this password has to be read back, so it is stored in a form
// that can be revealed and not as a digest.
TEST_F(Pessoas, PharmacyPasswordIsStoredProtected)
{
    ControladorRegistro c(CadastroVendedores(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("EVA"));
    c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
    // Nine characters are refused with one message; the six typed next replace them in the same
    // pending record, which is then saved.
    c.SetValor(kSenhaFarmacia, QStringLiteral("123456789"));
    EXPECT_FALSE(c.Salvar());  // longer than the service takes
    EXPECT_EQ(mensagens().size(), 1);
    c.SetValor(kSenhaFarmacia, QStringLiteral("abc123"));
    ASSERT_TRUE(c.Salvar());
    const QString guardada =
        valor(QStringLiteral("SELECT senhafp FROM vendedores WHERE codigo = %1").arg(c.Valor(QStringLiteral("codigo")).toInt())).toString();
    // Checked in two halves: the stored text is recognised as protected, and revealing it gives
    // exactly what was typed.
    EXPECT_TRUE(platform::Segredos::protegido(guardada));
    EXPECT_EQ(platform::Segredos::revelar(guardada), QStringLiteral("abc123"));
}

// The link is what a manager's release trusts: the sellers window's user needs its right (a protected
// database asks for it), a cashier's link is refused with the row left as it was.
TEST_F(Pessoas, UserLinkCopiesTheLoginOnceAndRefusesAnotherSellersUser)
{
    // users belong to their owner role: set up as the shop's administrator would
    const int joao = qvrtest::UsuarioDeTeste(db(), QStringLiteral("joao"), QStringLiteral("senha-joao"), false,
                                             {QStringLiteral("CadastroDeVendedores1")});
    // Unlike joao, maria is given no right to the sellers window; her refused save and his
    // accepted one differ by that.
    const int maria = qvrtest::UsuarioDeTeste(db(), QStringLiteral("maria"), QStringLiteral("senha-maria"));
    platform::ControleAcesso uc(db());
    ASSERT_EQ(uc.Entrar(QStringLiteral("maria"), QStringLiteral("senha-maria")), platform::ResultadoLogin::Aceito);
    // The access control with the logged-in user is handed over by pointer, and uc is local to
    // this test. The null given at the end must come before uc goes away.
    UFuncoesUsuarios::Iniciar(&uc, db());
    ControladorRegistro c(CadastroVendedores(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("MARIA"));
    c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
    c.SetValor(QStringLiteral("ucuserid"), maria);
    // to_regproc gives null for a function that does not exist, which tells whether the protection
    // was installed. Without it the refusal cannot be tried, and the other branch fails the test
    // instead of letting it pass unproved.
    if (!valor(QStringLiteral("SELECT to_regproc('qvr_acesso_liberar_gerente')")).isNull()) {
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM vendedores WHERE ucuserid = %1").arg(maria)), 0);
        EXPECT_FALSE(mensagens().isEmpty());
    } else {
        ADD_FAILURE() << "o banco dos testes não está protegido (scripts/protecao-loja.sql)";
    }
    // The refused record is dropped before the user changes. The window is then opened again under
    // joao, who holds the right.
    c.Abandonar();
    uc.Logoff();
    ASSERT_EQ(uc.Entrar(QStringLiteral("joao"), QStringLiteral("senha-joao")), platform::ResultadoLogin::Aceito);
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("JOAO"));
    c.SetValor(QStringLiteral("cpf"), kCpfVendedor);
    c.SetValor(QStringLiteral("ucuserid"), joao);
    // The login is copied as soon as the user is chosen, before the save.
    EXPECT_EQ(c.Texto(QStringLiteral("login")), QStringLiteral("joao"));
    ASSERT_TRUE(c.Salvar());
    // this same seller chooses its own user again: nothing changes, no message
    ASSERT_TRUE(c.Alterar());
    // Traced: the login is typed as outro, choosing maria copies maria over it, and going back to
    // joao, the user already stored for this seller, copies nothing. The login therefore ends as
    // maria, which shows that the last choice did not copy.
    c.SetValor(QStringLiteral("login"), QStringLiteral("outro"));
    c.SetValor(QStringLiteral("ucuserid"), maria);
    c.SetValor(QStringLiteral("ucuserid"), joao);
    EXPECT_EQ(c.Texto(QStringLiteral("login")), QStringLiteral("maria"));
    c.Abandonar();
    EXPECT_TRUE(mensagens().isEmpty());
    // another seller cannot take Joao's user
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("INTRUSO"));
    // The link is checked when it is chosen, not at the save: the user and the login are both left
    // empty and the message comes at once.
    c.SetValor(QStringLiteral("ucuserid"), joao);
    EXPECT_TRUE(c.Valor(QStringLiteral("ucuserid")).isNull());
    EXPECT_TRUE(c.Texto(QStringLiteral("login")).isEmpty());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Usuário já esta vinculado a outro vendedor, Impossível continuar!")});
    c.Abandonar();
    uc.Logoff();
    UFuncoesUsuarios::Iniciar(nullptr, db());
}

TEST_F(Pessoas, SellerPhotoAndWorkingHours)
{
    QTemporaryDir pasta;
    ControladorRegistro c(CadastroVendedores(), db());
    const QVariant codigo = novoVendedor(c, QStringLiteral("FOTO"), QString());
    ASSERT_TRUE(codigo.isValid());
    // Both results fit a box of 206 by 157 with the proportions kept and fractions dropped. For
    // 640x480 the width decides: 480 * 206 / 640 = 154.5, giving 154. For 300x600 the height
    // decides: 300 * 157 / 600 = 78.5, giving 78.
    const struct { int w, h; QSize esperado; } fotos[] = {{640, 480, {206, 154}}, {300, 600, {78, 157}}};
    for (const auto& f : fotos) {
        const QString arq = pasta.filePath(QStringLiteral("f%1.jpg").arg(f.w));
        QImage img(f.w, f.h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(arq, "JPG"));
        // A save ends the alteration, so each photo needs a new one before it can be loaded into
        // the field.
        ASSERT_TRUE(c.Alterar());
        ASSERT_TRUE(CarregarFoto(c, QStringLiteral("imagem"), arq));
        ASSERT_TRUE(c.Salvar());
        QImage guardada;
        // The picture is decoded from the bytes in the table, so the size checked is that of the
        // stored image and not of the file that was loaded.
        guardada.loadFromData(valor(QStringLiteral("SELECT imagem FROM vendedores WHERE codigo = %1").arg(codigo.toInt())).toByteArray());
        EXPECT_EQ(guardada.size(), f.esperado);
    }
    // the grid rows carry the seller's code and name; none without a current seller
    EXPECT_TRUE(GravarHoraGrade(c, {0, QDate(2026, 3, 2), QStringLiteral("07:30:00")}));
    // Written after 2 March but dated the day before: the list must come back in date order, with
    // 1 March first. The leading 0 marks a new row; an existing one is known by its key.
    EXPECT_TRUE(GravarHoraGrade(c, {0, QDate(2026, 3, 1), QStringLiteral("08:00:00")}));
    const auto linhas = GradeHoras(codigo, db());
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].data, QDate(2026, 3, 1));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM grade_horas WHERE nome_funcionario = 'FOTO' AND codigo_funcionario = %1")
                        .arg(codigo.toInt())),
              2);
    // The answer is queued before the call because the deletion asks for confirmation while it
    // runs.
    caixas->answer(true);
    EXPECT_TRUE(ExcluirHoraGrade(c, linhas[0].chave));
    EXPECT_EQ(GradeHoras(codigo, db()).size(), 1);
    // Opening a registry does not select a seller, so this controller has nobody to attach the
    // hours to.
    ControladorRegistro vazio(CadastroVendedores(), db());
    vazio.Abrir();
    mensagens();
    EXPECT_FALSE(GravarHoraGrade(vazio, {0, QDate(2026, 3, 3), QStringLiteral("08:00:00")}));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Funcionario não selecionado !")});
}

TEST_F(Pessoas, PartnerQuotasAreRowsOfTheServersMoment)
{
    const int p = valor(QStringLiteral("INSERT INTO parceiros (nome) VALUES ('PARCEIRO UM') RETURNING codigo")).toInt();
    ParceiroCupom q(db());
    // Three failed look-ups but two messages: text that is no number and an unknown code are both
    // reported, while an empty code is simply no choice and stays silent.
    const struct { const char* codigo; bool achou; } codigos[] = {{"abc", false}, {"999999", false}, {"", false}};
    for (const auto& k : codigos) {
        EXPECT_EQ(q.Carregar(QString::fromLatin1(k.codigo)), k.achou) << k.codigo;
        EXPECT_TRUE(q.NomeParceiro().isEmpty());
    }
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Parceiro não encontrado!"), QStringLiteral("Parceiro não encontrado!")}));
    // With no partner loaded the partner is asked for, although the quantity is valid. Further on,
    // with a partner loaded, the empty quantity is what gets refused.
    EXPECT_FALSE(q.Incluir(QStringLiteral("5"), 1));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informe o Parceiro!")});
    ASSERT_TRUE(q.Carregar(QString::number(p)));
    // A partner without quotas still gives one row, with a null pk. Code that goes through the
    // rows must test pk before treating one as a quota, as the refused deletion shows.
    ASSERT_EQ(q.Linhas().size(), 1);  // the partner alone
    EXPECT_TRUE(q.Linhas()[0].value(QStringLiteral("pk")).isNull());
    EXPECT_FALSE(q.Excluir(0));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhum registro selecionado para exclusão!")});
    EXPECT_FALSE(q.Incluir(QString(), 1));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Informe a quantidade de Cupom!")});
    // The server's clock is read before the insertions, so a quota stamped by the server cannot be
    // older than this, whatever the station's clock says.
    const QDateTime servidor = valor(QStringLiteral("SELECT now()::timestamp")).toDateTime();
    ASSERT_TRUE(q.Incluir(QStringLiteral("5"), 7));
    ASSERT_TRUE(q.Incluir(QStringLiteral("5"), 7));
    // Two equal quotas stay two rows and are not added together, and the row that stood for the
    // partner alone is gone: the count is 2, not 3.
    ASSERT_EQ(q.Linhas().size(), 2);
    // The added second absorbs a stamp kept without fractions: 10:00:00 stored against 10:00:00.7
    // read would otherwise look earlier.
    EXPECT_GE(q.Linhas()[0].value(QStringLiteral("data_adicao")).toDateTime().addSecs(1), servidor);
    EXPECT_EQ(q.Linhas()[0].value(QStringLiteral("uciduser")).toInt(), 7);
    caixas->answer(true);
    EXPECT_TRUE(q.Excluir(0));
    EXPECT_EQ(q.Linhas().size(), 1);
    // the registry itself is the family's, one name
    ControladorRegistro r(CadastroParceiros(), db());
    r.Abrir();
    EXPECT_EQ(r.TamanhoMaximo(QStringLiteral("nome")), 45);
    mensagens();
}

TEST_F(Pessoas, AnimalsBreedsNarrowNamesFreezeAndTheDiaryCarriesTheAnimal)
{
    const int cao = valor(QStringLiteral("INSERT INTO especies (nome) VALUES ('CAO') RETURNING codigo")).toInt();
    const int gato = valor(QStringLiteral("INSERT INTO especies (nome) VALUES ('GATO') RETURNING codigo")).toInt();
    const int labrador = valor(QStringLiteral("INSERT INTO raca (nome, codigo_especie) VALUES ('LABRADOR', %1) RETURNING codigo").arg(cao)).toInt();
    valor(QStringLiteral("INSERT INTO raca (nome, codigo_especie) VALUES ('SIAMES', %1) RETURNING codigo").arg(gato));
    // The statement works out the customer's code itself as the highest plus one; COALESCE turns
    // the null of an empty table into 0, so the first code is 1.
    const int dono = valor(QStringLiteral("INSERT INTO clientes (codigo, nome) SELECT COALESCE(MAX(codigo), 0) + 1, 'DONO DO REX' FROM clientes RETURNING codigo")).toInt();
    // The date source is a function that can be replaced. Fixing it makes the registration date
    // predictable, and it must be put back at the end because the replacement would outlive this
    // test.
    HojeAnimais() = [] { return QDate(2026, 5, 4); };
    ControladorRegistro c(CadastroAnimais(), db());
    c.Abrir();
    EXPECT_FALSE(c.Alterar());  // nothing selected: the registry's message, no empty record
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Nenhum Registro Selecionado Para Alteração !")});
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.Valor(QStringLiteral("data_cadastro")).toDate(), QDate(2026, 5, 4));
    c.SetValor(QStringLiteral("codigo_especie"), cao);
    // Two breeds exist, but SIAMES belongs to GATO, so choosing CAO must leave LABRADOR alone in
    // the list.
    const auto racas = c.ItensLista(QStringLiteral("codigo_raca"));
    ASSERT_EQ(racas.size(), 1);
    EXPECT_EQ(racas[0].texto, QStringLiteral("LABRADOR"));
    c.SetValor(QStringLiteral("codigo_raca"), labrador);
    c.SetValor(QStringLiteral("codigo_especie"), gato);  // the dog's breed is dropped
    EXPECT_TRUE(c.Valor(QStringLiteral("codigo_raca")).isNull());
    // The species is set before the breed again, since a change of species drops a breed that does
    // not belong to it.
    c.SetValor(QStringLiteral("codigo_especie"), cao);
    c.SetValor(QStringLiteral("codigo_raca"), labrador);
    EXPECT_FALSE(c.Habilitado(QStringLiteral("obs_falecido")));
    c.SetValor(QStringLiteral("falecido"), true);
    EXPECT_TRUE(c.Habilitado(QStringLiteral("obs_falecido")));
    c.SetValor(QStringLiteral("falecido"), false);
    // Two refused saves are read together: the first stops at the missing name and the second,
    // with REX typed, at the missing customer. One message each shows that the name is checked
    // first.
    EXPECT_FALSE(c.Salvar());
    c.SetValor(QStringLiteral("nome"), QStringLiteral("REX"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), (QStringList{QStringLiteral("Nome do animal deve ser informado"),
                                        QStringLiteral("Cliente não informado! Favor informe o cliente")}));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_cliente"));
    // An unknown customer is reported when the code is typed, without waiting for the save.
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("999999"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Código não encontrado!")});
    c.SetValor(QStringLiteral("codigo_cliente"), dono);
    EXPECT_EQ(c.Texto(QStringLiteral("nome_portador")), QStringLiteral("DONO DO REX"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    const QVariant rex = c.Valor(QStringLiteral("codigo"));
    // The species and breed are renamed after the animal was saved. After the reload it must still
    // show CAO and LABRADOR, because the names were copied into its record and are not looked up
    // again.
    sql(QStringLiteral("UPDATE especies SET nome = 'CACHORRO' WHERE codigo = %1").arg(cao));
    sql(QStringLiteral("UPDATE raca SET nome = 'LAB' WHERE codigo = %1").arg(labrador));
    c.RecarregarAtual();
    EXPECT_EQ(c.Texto(QStringLiteral("nome_especie")), QStringLiteral("CAO"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_raca")), QStringLiteral("LABRADOR"));
    // the diary
    EXPECT_THROW(GravarDiarioAnimal(0, {{QStringLiteral("reg_atividade"), QStringLiteral("x")}}, db()), Exception);
    // Without a pk an entry is inserted and its key returned; with that key, the next call updates
    // the same entry. Columns left out keep their value, so passeio survives the writing of banho,
    // and both texts come back in capitals.
    const QVariant pk = GravarDiarioAnimal(rex, {{QStringLiteral("reg_atividade"), QStringLiteral("passeio")},
                                                 {QStringLiteral("estado_animal"), true}}, db());
    GravarDiarioAnimal(rex, {{QStringLiteral("pk"), pk}, {QStringLiteral("reg_higiene"), QStringLiteral("banho")}}, db());
    const auto diario = DiarioAnimal(rex, db());
    ASSERT_EQ(diario.size(), 1);
    EXPECT_EQ(diario[0].value(QStringLiteral("codigo_animal")).toInt(), rex.toInt());
    EXPECT_EQ(diario[0].value(QStringLiteral("reg_atividade")).toString(), QStringLiteral("PASSEIO"));
    EXPECT_EQ(diario[0].value(QStringLiteral("reg_higiene")).toString(), QStringLiteral("BANHO"));
    // the search column is kept per user
    GuardarColunaPesquisaAnimais(QStringLiteral("ana"), 3);
    EXPECT_EQ(ColunaPesquisaAnimais(QStringLiteral("ana")), 3);
    // A user with nothing stored gets column 0, and what ana chose does not reach bia.
    EXPECT_EQ(ColunaPesquisaAnimais(QStringLiteral("bia")), 0);
    // Gives the real date back to whatever runs later in the same process.
    HojeAnimais() = [] { return QDate::currentDate(); };
}

TEST_F(Pessoas, PrescriptionTelephoneByLookUpOrByCodeAndTheCatalogCapsTheEditor)
{
    const int cli = valor(QStringLiteral("INSERT INTO clientes (codigo, nome, telefone, bairro) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                         "'OTICA CLIENTE', '(11) 3333-4444', 'CENTRO' FROM clientes RETURNING codigo")).toInt();
    const int med = valor(QStringLiteral("INSERT INTO medicos (nome) VALUES ('DR OLHO') RETURNING codigo")).toInt();
    ControladorRegistro c(CadastroReceitas(), db());
    c.Abrir();
    EXPECT_EQ(c.TamanhoMaximo(QStringLiteral("perto_od")), 18);
    EXPECT_TRUE(c.Mascara(QStringLiteral("telefone")).isEmpty());
    // Outside an insertion or alteration the value is refused with a plain false and no message.
    EXPECT_FALSE(c.SetValor(QStringLiteral("codigo_cliente"), cli));  // browsing: nothing
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_cliente"));
    // The look-up hands over the row it already has, so the telephone is taken as it is written
    // there, with its brackets and hyphen. The same customer typed by code further down gives 11
    // 33334444 instead, and both forms are expected.
    EscolherClienteReceita(c, {{QStringLiteral("codigo"), cli}, {QStringLiteral("nome"), QStringLiteral("OTICA CLIENTE")},
                               {QStringLiteral("telefone"), QStringLiteral("(11) 3333-4444")}, {QStringLiteral("bairro"), QStringLiteral("CENTRO")}});
    EXPECT_EQ(c.Texto(QStringLiteral("telefone")), QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_medico"));
    // a barcode read into the customer's code is no customer's: said as an unknown code, the server not asked
    mensagens();
    // Thirteen digits are far beyond 2,147,483,647, the largest 32-bit integer, so the value must
    // be turned down before it is used as a code.
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("7891234567895"));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_TRUE(c.Texto(QStringLiteral("codigo_cliente")).isEmpty());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("codigo_cliente"));
    // Clearing the code clears the customer's name but not the other copied fields, so the
    // district from the earlier choice remains.
    c.SetValor(QStringLiteral("codigo_cliente"), QVariant());
    EXPECT_TRUE(c.Texto(QStringLiteral("nome")).isEmpty());
    EXPECT_EQ(c.Texto(QStringLiteral("bairro")), QStringLiteral("CENTRO"));  // kept
    c.SetValor(QStringLiteral("codigo_cliente"), QString::number(cli));
    EXPECT_EQ(c.Texto(QStringLiteral("telefone")), QStringLiteral("11 33334444"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("OTICA CLIENTE"));
    c.SetValor(QStringLiteral("codigo_medico"), med);
    EXPECT_EQ(c.Texto(QStringLiteral("nome_medico")), QStringLiteral("DR OLHO"));
    c.SetValor(QStringLiteral("cor_longe"), QStringLiteral("MARROM"));
    ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
    const int r = c.Valor(QStringLiteral("codigo")).toInt();
    EXPECT_EQ(valor(QStringLiteral("SELECT cor_longe FROM receita WHERE codigo = %1").arg(r)).toString(), QStringLiteral("MARROM"));
    // A measurement that was never filled in is stored as null and not as empty text.
    EXPECT_TRUE(valor(QStringLiteral("SELECT perto_dp FROM receita WHERE codigo = %1").arg(r)).isNull());
    ASSERT_TRUE(c.Alterar());
    // An unknown doctor behaves like an unknown customer: the code is emptied at once and
    // reported.
    c.SetValor(QStringLiteral("codigo_medico"), QStringLiteral("77777"));
    EXPECT_TRUE(c.Valor(QStringLiteral("codigo_medico")).isNull());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Código não encontrado!")});
    c.Abandonar();
}

// With no box installed sellers, partners' quotas and prescriptions tell and ask through the
// interlocutor handed to them: a bad document or an unknown customer is cleared, a working hour or a
// quota is deleted only after a yes, no seller or no prescription is refused.
TEST_F(Pessoas, ToldAndAskedThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    // The seller, the hour and its key are prepared while the boxes are still installed, so that
    // what the interlocutor records later comes from the cases alone.
    ControladorRegistro v(CadastroVendedores(), db());
    const QVariant vendedor = novoVendedor(v, QStringLiteral("ROTEIRO"), QString());
    ASSERT_TRUE(vendedor.isValid());
    ASSERT_TRUE(GravarHoraGrade(v, {0, QDate(2026, 4, 1), QStringLiteral("08:00:00")}));
    const int chave = GradeHoras(vendedor, db()).at(0).chave;
    const int parceiro = valor(QStringLiteral("INSERT INTO parceiros (nome) VALUES ('PARCEIRO ROTEIRO') RETURNING codigo")).toInt();
    // From here on there is no box to answer or collect messages; what is said and asked must
    // reach quem, which is why each object is given it explicitly.
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    v.usarInterlocutor(quem);
    ControladorRegistro semVendedor(CadastroVendedores(), db());
    ControladorRegistro receitas(CadastroReceitas(), db());
    for (ControladorRegistro* c : {&semVendedor, &receitas}) {
        c->usarInterlocutor(quem);
        c->Abrir();
    }
    ParceiroCupom cupons(db());
    cupons.usarInterlocutor(quem);
    ASSERT_TRUE(cupons.Carregar(QString::number(parceiro)));
    ASSERT_TRUE(cupons.Incluir(QStringLiteral("5"), 7));
    // These two are functions, not numbers, because the rows have to be counted after a case has
    // run and not when the table is built.
    auto horas = [&] { return int(GradeHoras(vendedor, db()).size()); };
    auto cotas = [&] { return conta(QStringLiteral("SELECT count(*) FROM tab_parceiro_cupom WHERE codigo_parceiro = %1").arg(parceiro)); };
    // Types a value and tells whether the field was emptied again, which is how a refused document
    // or code shows itself.
    auto limpo = [](ControladorRegistro& c, const char* coluna, const char* digitado) {
        c.SetValor(QString::fromLatin1(coluna), QString::fromLatin1(digitado));
        return c.Valor(QString::fromLatin1(coluna)).isNull();
    };
    // The cases share the controllers and run in order. The refused deletion leaves the one row
    // that the accepted one removes, and the edits opened by the CPF and customer cases are
    // abandoned at the start of a later one.
    struct Caso {
        const char* nome;
        // Left empty when the case should ask nothing; otherwise the yes or no queued for the
        // question.
        std::optional<bool> resposta;
        std::function<bool()> acao;
        apoio::Falas falas;
        bool feito;
        // Optional: an empty function skips the count, and restam then means nothing.
        std::function<int()> contar = {};
        int restam = 0;
    } casos[] = {
        {"CPF do vendedor", {}, [&] { return v.Alterar() && limpo(v, "cpf", "123.456.789-00"); },
         {{Tipo::Alerta, QStringLiteral("CPF inválido !")}}, true},
        {"hora sem vendedor", {}, [&] { return GravarHoraGrade(semVendedor, {0, QDate(2026, 4, 2), QStringLiteral("08:00:00")}); },
         {{Tipo::Aviso, QStringLiteral("Funcionario não selecionado !")}}, false},
        {"apagar a hora, Não", false, [&] { v.Abandonar(); return ExcluirHoraGrade(v, chave); },
         {{Tipo::Pergunta, QStringLiteral("Tem certeza que deseja apagar o registro ?")}}, false, horas, 1},
        {"apagar a hora, Sim", true, [&] { return ExcluirHoraGrade(v, chave); },
         {{Tipo::Pergunta, QStringLiteral("Tem certeza que deseja apagar o registro ?")}}, true, horas, 0},
        {"parceiro que não existe", {}, [&] { ParceiroCupom outro(db()); outro.usarInterlocutor(quem); return outro.Carregar(QStringLiteral("999999")); },
         {{Tipo::Aviso, QStringLiteral("Parceiro não encontrado!")}}, false},
        {"apagar a cota, Não", false, [&] { return cupons.Excluir(0); },
         {{Tipo::Pergunta, QStringLiteral("Deseja excluir o registro selecionado ?")}}, false, cotas, 1},
        {"apagar a cota, Sim", true, [&] { return cupons.Excluir(0); },
         {{Tipo::Pergunta, QStringLiteral("Deseja excluir o registro selecionado ?")}}, true, cotas, 0},
        {"cliente da receita", {}, [&] { return receitas.Incluir() && limpo(receitas, "codigo_cliente", "99999999"); },
         {{Tipo::Alerta, QStringLiteral("Código não encontrado!")}}, true},
        {"imprimir sem receita", {}, [&] { receitas.Abandonar(); return ImprimirReceita(receitas); },
         {{Tipo::Alerta, QStringLiteral("Nenhuma receita Selecionada!")}}, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // Cleared before each case, so the recorded lines compared below belong to that case
        // alone.
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        // The action runs once, here, and the two checks after it look at what it left: first the
        // lines said, then the rows remaining.
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
        if (k.contar) EXPECT_EQ(k.contar(), k.restam);
    }
}

}  // namespace
