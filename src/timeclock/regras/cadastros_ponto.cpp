/*
 * Builds the declarations of three registration forms as data plus callbacks, and answers a few
 * small database questions for the clock. Each builder names the form class, title, table and key
 * column, lists the fields in order, and attaches lambdas that work on the ControladorRegistro
 * they are handed. Days off and vacations share the employee's two fields, their look-up and their
 * check through the helpers of the unnamed namespace. CadastroPontoDaClasse chooses a builder by
 * form class name. The functions that touch the database take the connection as an argument and
 * keep no state between calls.
 */
#include "timeclock/regras/cadastros_ponto.h"

#include "registries/cadastros/cadastros.h"
#include "registries/consulta.h"
#include "registries/controlador.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "timeclock/regras/horas.h"
#include "timeclock/regras/manutencao.h"

namespace ponto {

using namespace registries;

namespace {

const QString kCodigo = QStringLiteral("codigo_funcionario");
const QString kNome = QStringLiteral("nome_funcionario");
const QString kMascaraHora = QStringLiteral("99:99:99;1; ");

// Column names are read as Latin-1 and labels as UTF-8, since the labels carry accents ("Data
// Início"). Every kind of editor starts from CampoNumero here; a date also gets the date mask.
CampoDeclarado campo(const char* coluna, const char* rotulo, Editor editor)
{
    CampoDeclarado c = CampoNumero(QString::fromLatin1(coluna), QString::fromUtf8(rotulo), editor);
    if (editor == Editor::Data) c.mascara = kMascaraData;
    return c;
}

// The value is edited as masked text, not as a time type, so the form's own validation has to read
// it with HoraDigitada before a save.
CampoDeclarado campoHora(const char* coluna, const char* rotulo)
{
    CampoDeclarado c = campo(coluna, rotulo, Editor::Texto);
    c.mascara = kMascaraHora;
    return c;
}

// The employee's code with the sellers' look-up, and his name copied beside it.
QList<CampoDeclarado> camposFuncionario()
{
    CampoDeclarado codigo = CampoNumero(kCodigo, QStringLiteral("Código"), Editor::CodigoNome);
    codigo.limite = 9;
    codigo.pesquisa = {QStringLiteral("vendedores"), QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("nome, codigo"),
                       QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Vendedores")};
    codigo.pesquisa.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    // Ties the code to the column that holds the copied name; the same pair, kCodigo and kNome, is
    // what conferirFuncionario hands to VerificaCodigo.
    codigo.colunaNome = kNome;
    CampoDeclarado nome = CampoTexto(kNome, QStringLiteral("Vendedor"), 45);
    // Read-only because the name follows from the code: typed by hand, it could stop matching the
    // seller it stands beside.
    nome.somenteLeitura = true;
    return {codigo, nome};
}

void conferirFuncionario(ControladorRegistro& c, const QString& coluna)
{
    // Changes of other columns, and changes that come while the record is not being edited, leave
    // without a query.
    if (coluna != kCodigo || !c.Editando()) return;
    VerificaCodigo(c, Verificacao(kCodigo, kNome, QStringLiteral("select  nome from vendedores where codigo = :nCod")));
}

// The name is demanded along with the code, so a code typed as 12 with a blank name beside it is
// refused too. The refusal points at the code in both cases, because the name cannot be typed.
std::optional<Recusa> exigirFuncionario(ControladorRegistro& c)
{
    if (c.Texto(kCodigo).trimmed().isEmpty() || c.Texto(kNome).trimmed().isEmpty())
        return Recusa{QStringLiteral("Informe o funcionário (Código)."), kCodigo};
    return std::nullopt;
}

std::optional<Recusa> exigirData(ControladorRegistro& c, const QString& coluna, const QString& rotulo)
{
    // A value that is not NULL but does not convert to a real date is refused just like a missing
    // one.
    if (c.Valor(coluna).isNull() || !c.Valor(coluna).toDate().isValid())
        return Recusa{QStringLiteral("Informe a %1.").arg(rotulo), coluna};
    return std::nullopt;
}

}  // namespace

RegistroDeclaracao CadastroFeriados()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroFeriados"), QStringLiteral("Cadastro De Feriados"),
                                      QStringLiteral("feriados"), QStringLiteral("pk"));
    d.focoInclusao = d.focoAlteracao = QStringLiteral("data");
    CampoDeclarado pk = CampoCodigo();
    // The key field takes the table's own key column, the same name given to Declaracao above; the
    // two must change together.
    pk.coluna = QStringLiteral("pk");
    d.campos = {pk, campo("data", "Data Início", Editor::Data), CampoTexto(QStringLiteral("descricao"), QStringLiteral("Descrição"), 25)};
    // The date is the one thing demanded here: a holiday with an empty description passes.
    d.validar = [](ControladorRegistro& c) { return exigirData(c, QStringLiteral("data"), QStringLiteral("Data do feriado")); };
    return d;
}

RegistroDeclaracao CadastroFerias()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroFerias"), QStringLiteral("Cadastro De Férias "),
                                      QStringLiteral("ferias"), QStringLiteral("chave"));
    d.focoInclusao = d.focoAlteracao = kCodigo;
    CampoDeclarado chave = CampoCodigo(QStringLiteral("Chave"));
    chave.coluna = QStringLiteral("chave");
    d.campos = {chave};
    d.campos << camposFuncionario();
    d.campos << campo("data_inicio", "Data de Inicio", Editor::Data) << campo("data_final", "Data de Fim", Editor::Data);
    d.aoMudarValor = conferirFuncionario;
    // The first refusal ends the check, so the user is told one thing at a time. The order matters
    // for the last test, which compares two dates already known to be valid.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (auto r = exigirFuncionario(c)) return r;
        if (auto r = exigirData(c, QStringLiteral("data_inicio"), QStringLiteral("Data de Inicio"))) return r;
        if (auto r = exigirData(c, QStringLiteral("data_final"), QStringLiteral("Data de Fim"))) return r;
        // Equal dates pass, as a vacation of one day: 10/03 to 10/03 is accepted, 10/03 to 09/03
        // is refused with the end date named.
        if (c.Valor(QStringLiteral("data_final")).toDate() < c.Valor(QStringLiteral("data_inicio")).toDate())
            return Recusa{QStringLiteral("Data de Fim anterior à Data de Inicio: o período das férias está invertido."),
                          QStringLiteral("data_final")};
        return std::nullopt;
    };
    return d;
}

RegistroDeclaracao CadastroFolgas()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroFolgas"), QStringLiteral("Cadastro De Folgas"),
                                      QStringLiteral("folga"), QStringLiteral("chave"));
    d.focoInclusao = d.focoAlteracao = kCodigo;
    CampoDeclarado chave = CampoCodigo(QStringLiteral("Chave"));
    chave.coluna = QStringLiteral("chave");
    CampoDeclarado tipo = campo("tipo_folga", "Tipo da Folga", Editor::Escolhas);
    // The stored letters are compared again in the three callbacks below (the default, the
    // enabling of the times, their clearing), so a new or renamed letter has to be carried through
    // all of them.
    tipo.escolhas = {{QStringLiteral("I"), QStringLiteral("Integral")}, {QStringLiteral("P"), QStringLiteral("Parcial")}};
    CampoDeclarado motivo = campo("codigo_justificativa", "Justificativa", Editor::ListaConsulta);
    // The code breaks ties between equal names, which keeps the list in the same order at every
    // reading.
    motivo.consulta = QStringLiteral("select codigo, nome from justificativa order by nome, codigo");
    motivo.consultaChave = QStringLiteral("codigo");
    motivo.consultaExibe = QStringLiteral("nome");
    d.campos = {chave};
    d.campos << camposFuncionario();
    d.campos << campo("data_folga", "Data da Folga", Editor::Data) << tipo << campoHora("hora_inicio", "Hora Inicial")
             << campoHora("hora_final", "Hora Final") << motivo;
    // A new record starts as a whole day, so its two time fields start disabled.
    d.aoIncluir = [](ControladorRegistro& c) { c.SetValor(QStringLiteral("tipo_folga"), QStringLiteral("I")); };
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        // Anything but "P", an empty type included, keeps the times disabled; the other columns
        // are not restricted here.
        if (coluna == QLatin1String("hora_inicio") || coluna == QLatin1String("hora_final"))
            return c.Texto(QStringLiteral("tipo_folga")) == QLatin1String("P");
        return true;
    };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        conferirFuncionario(c, coluna);
        if (coluna == QLatin1String("codigo_justificativa") && c.Editando()) {
            // NULL is tested before the list is asked for its text, so a cleared reason gives an
            // empty name, stored below as NULL and not as "". The column nome_justificativa is not
            // among the declared fields: this callback is what keeps it in step with the code.
            const QString nome = c.Valor(coluna).isNull() ? QString() : c.TextoLista(coluna);
            c.SetValor(QStringLiteral("nome_justificativa"), nome.isEmpty() ? QVariant() : QVariant(nome));
        }
        // A whole day keeps no times.
        if (coluna == QLatin1String("tipo_folga") && c.Texto(coluna) == QLatin1String("I")) {
            // Disabling the fields would not empty them. A day typed as "P" from 08:00:00 to
            // 12:00:00 and then turned to "I" loses both times, and turning it back to "P" does
            // not bring them back.
            c.SetValor(QStringLiteral("hora_inicio"), QVariant());
            c.SetValor(QStringLiteral("hora_final"), QVariant());
        }
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (auto r = exigirFuncionario(c)) return r;
        if (auto r = exigirData(c, QStringLiteral("data_folga"), QStringLiteral("Data da Folga"))) return r;
        for (const auto& [coluna, rotulo] : {std::pair{"hora_inicio", "Hora Inicial"}, std::pair{"hora_final", "Hora Final"}}) {
            // HoraDigitada returns nothing both for an empty edit and for a refused text; the
            // error text tells them apart, so it is looked at before the result.
            QString erro;
            const QString col = QString::fromLatin1(coluna);
            const auto h = HoraDigitada(c.Texto(col), QString::fromUtf8(rotulo), &erro);
            if (!erro.isEmpty()) return Recusa{erro, col};
            // The text is stored in full form: "8:00" becomes "08:00:00". A text already in that
            // form is not set again, which avoids a needless change of the record.
            if (h && *h != c.Texto(col)) c.SetValor(col, *h);
        }
        return std::nullopt;
    };
    return d;
}

QStringList ClassesCadastrosPonto()
{
    // Each name here other than the holidays' needs its own branch in CadastroPontoDaClasse; a
    // name added without one would open the holidays.
    return {QStringLiteral("TFrmCadastroFeriados"), QStringLiteral("TFrmCadastroFolgas"), QStringLiteral("TFrmCadastroFerias")};
}

// There is no error for an unknown class: it gets the holidays' declaration, so callers should
// pass a name taken from ClassesCadastrosPonto.
RegistroDeclaracao CadastroPontoDaClasse(const QString& classe)
{
    if (classe == QLatin1String("TFrmCadastroFolgas")) return CadastroFolgas();
    if (classe == QLatin1String("TFrmCadastroFerias")) return CadastroFerias();
    return CadastroFeriados();
}

std::optional<QString> NomeFuncionario(QSqlDatabase db, int codigo)
{
    const QVariant nome =
        funcoes::ValorSQL(QStringLiteral("select nome from vendedores where codigo = :nCod"), {{QStringLiteral(":nCod"), codigo}}, db);
    // The test is isValid, not isNull: a value that is null yet valid counts as a seller found and
    // comes back as an empty text.
    if (!nome.isValid()) return std::nullopt;
    return nome.toString().trimmed();
}

bool GarantirParametrosPonto(QSqlDatabase db)
{
    // The table has no key to refuse a second row, and its readers take whichever row comes first (a
    // saved row may come after another once saved): two stations opening the settings on an empty
    // table make the row one at a time, the second one's look taken after the first one's commit.
    bool criou = false;
    // Read committed matters here: each statement sees what was committed before it began, so the
    // insert, run after the wait for the lock, sees the row the other station made. With one
    // snapshot for the whole transaction, taken before the wait, it would miss that row and add a
    // second.
    funcoes::EmTransacao(
        db,
        [&] {
            // The lock belongs to the transaction and is released at its end, so it must be taken
            // inside this body and before the insert looks at the table.
            funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('parametros_ponto'))"), {}, db);
            criou = pgdireto::Executa(db, QStringLiteral("insert into parametros_ponto (minutos_carencia) select '0' "
                                                         "where not exists (select 1 from parametros_ponto)"))
                        .afetadas > 0;
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    return criou;
}

// No order is given, so the answer is definite only while the table holds a single row; on an
// empty table it returns none, which is why GarantirParametrosPonto goes first.
QString ConsultaParametrosPonto() { return QStringLiteral("SELECT * FROM PARAMETROS_PONTO LIMIT 1"); }

}  // namespace ponto
