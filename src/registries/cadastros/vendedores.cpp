// The seller registry: identity, commissions, the link to a login user, the identification number
// and the pharmacy password, the working hours with their grid, the point-of-sale permissions and
// the photo. The identification number is stored only as its keyed hash and checked for uniqueness
// inside the save's transaction under one lock, so two stations never store one number twice; the
// pharmacy password is stored protected. Neither is ever shown back: a typed value replaces the
// stored one, an empty editor keeps it.
#include "registries/cadastros/vendedores.h"

#include "platform/segredos.h"
#include "registries/colunas.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/principal/acesso/usuarios.h"

#include <QSqlQuery>

namespace registries {

// These three names belong to editors, not table columns: gravarSenhasVendedor writes the number
// to the column senha and the pharmacy password to senhafp. The save reads the number from
// kSenhaIdentificador alone, and kSenhaPdv is only kept equal to it while typing.
const QString kSenhaIdentificador = QStringLiteral("senha_identificador");
const QString kSenhaFarmacia = QStringLiteral("senha_farmacia");
const QString kSenhaPdv = QStringLiteral("senha_pdv");

namespace {

const QString kPaginaGeralVendedor = QStringLiteral("Geral");
const QString kPaginaPontoVendedor = QStringLiteral("Controle de Ponto");
const QString kPaginaPdvVendedor = QStringLiteral("PDV");
// Fifteen digits keep the number within a 64-bit integer, which the toLongLong in
// gravarSenhasVendedor needs. The text of the refusal in validar repeats this limit, so the two
// change together.
constexpr int kMaxSenhaIdentificador = 15;
// Counted on the typed text, before platform::Segredos::proteger turns it into its stored form.
constexpr int kMaxSenhaFarmacia = 8;

// CampoNumero serves here as the base for every kind of editor, since the editor is passed
// through; what this adds is the page on which the field appears.
CampoDeclarado campoVendedor(const QString& coluna, const QString& rotulo, Editor editor, const QString& pagina)
{
    CampoDeclarado c = CampoNumero(coluna, rotulo, editor);
    c.pagina = pagina;
    return c;
}

// The limit and the digits mark are set on the editor, and validar checks both again before the
// save. The default page is "Geral"; only "Senha PDV" passes another one.
CampoDeclarado campoSenhaVendedor(const QString& coluna, const QString& rotulo, int limite, bool digitos,
                                  const QString& pagina = kPaginaGeralVendedor)
{
    CampoDeclarado c = campoVendedor(coluna, rotulo, Editor::Senha, pagina);
    c.limite = limite;
    c.somenteDigitos = digitos;
    return c;
}

// Accepts the ASCII digits 0 to 9 alone, not the digits of other scripts that QChar::isDigit would
// let through. An empty text gives true, so the caller tests for emptiness first.
bool somenteDigitosVendedor(const QString& t)
{
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// Link to a login user: a user already linked to another seller is refused; the login is copied.
void vincularUsuarioVendedor(ControladorRegistro& c)
{
    // Called by aoMudarValor when the user list changes. With no user chosen there is nothing to
    // compare, and the function leaves before the query.
    const QVariant usuario = c.Valor(QStringLiteral("ucuserid"));
    if (usuario.isNull() || usuario.toString().trimmed().isEmpty()) return;
    QSqlQuery q(c.Banco());
    funcoes::Executa(q, QStringLiteral("SELECT CODIGO FROM VENDEDORES WHERE UCUSERID = :wCOD"),
                     {{QStringLiteral(":wCOD"), usuario}});
    // A seller still being included may have no code yet; the text is then empty and any row found
    // counts as another seller.
    const QString proprio = c.Texto(QStringLiteral("codigo"));
    bool outro = false, esteMesmo = false;
    while (q.next()) {
        // The loop reads every row instead of stopping at the first, because a user may be linked
        // to this seller and to another one as well; the other one decides the refusal.
        if (!proprio.isEmpty() && q.value(0).toString() == proprio) esteMesmo = true;
        else outro = true;
    }
    if (outro) {
        c.interlocutor().alerta(QStringLiteral("Usuário já esta vinculado a outro vendedor, Impossível continuar!"));
        // Emptying the field after the message keeps the refused link from being saved with the
        // record.
        c.SetValor(QStringLiteral("ucuserid"), QVariant());
        return;
    }
    // TextoLista gives the text the list shows for the chosen key, here uclogin. When the stored
    // row already links this seller to this user, the login is left as it is.
    if (!esteMesmo) c.SetValor(QStringLiteral("login"), c.TextoLista(QStringLiteral("ucuserid")));
}

// Checks a CPF or CNPJ as soon as its field changes. An empty document passes here, so that the
// field can be cleared while editing; validar is what demands one at the save.
void conferirDocumentoVendedor(ControladorRegistro& c, const QString& coluna)
{
    const bool cpf = coluna == QLatin1String("cpf");
    QString digitos = c.Texto(coluna);
    // The mask's punctuation goes first, so 123.456.789-09 is checked as 12345678909 and a field
    // holding only separators counts as empty.
    for (QChar ch : {u'.', u'-', u'/', u' '}) digitos.remove(ch);
    if (digitos.isEmpty()) return;
    if (cpf ? funcoes::ValidaCPF(digitos) : funcoes::ValidaCNPJ(digitos)) return;
    // An invalid document is removed, not just reported: if it is the one the person type
    // requires, validar then finds it empty and refuses the save until another is typed.
    c.SetValor(coluna, QVariant());
    c.interlocutor().alerta(cpf ? QStringLiteral("CPF inválido !") : QStringLiteral("CNPJ inválido !"));
    c.Focar(coluna);
}

// Inside the save's transaction, after the row was written: the number's uniqueness is compared by
// its keyed form (and against numbers an earlier release left in clear), the row's own code
// excluded, under a lock that every seller save takes.
void gravarSenhasVendedor(ControladorRegistro& c, QSqlDatabase db, const QVariant& chave)
{
    // A blank number skips the lock, the comparison and the update, so the stored number stays as
    // it was.
    const QString numero = c.Texto(kSenhaIdentificador).trimmed();
    if (!numero.isEmpty()) {
        // The lock is held until the transaction commits or rolls back, so it must be taken before
        // the SELECT. A second station waits here and, at PostgreSQL's default isolation level,
        // then sees the number the first one committed. Outside a transaction it would end with
        // its own statement and protect nothing.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_vendedores_senha'))"), {}, db);
        const QString chaveada = UFuncoesUsuarios::ChaveSenhaIdentificadora(numero);
        // Numbers in clear are compared by value, not by text: a typed "007" is sent as 7 and
        // matches a stored "7" or "0007". The pattern limits that comparison to rows holding
        // nothing but 1 to 18 digits. The seller's own code is left out, so typing the present
        // number again is no refusal.
        const QVariant repetida = funcoes::ValorSQL(
            QStringLiteral("SELECT codigo FROM vendedores WHERE codigo <> :wCOD AND (senha = :wSenha OR "
                           "(trim(senha) ~ '^[0-9]{1,18}$' AND CAST(trim(senha) AS NUMERIC) = CAST(:wClaro AS NUMERIC))) "
                           "LIMIT 1"),
            {{QStringLiteral(":wCOD"), chave}, {QStringLiteral(":wSenha"), chaveada},
             {QStringLiteral(":wClaro"), QString::number(numero.toLongLong())}},
            db);
        // A valid result means that some other seller has the number. The throw comes before both
        // updates below, and carries the field's name along with the message.
        if (repetida.isValid())
            throw ERecusaRegistro({QStringLiteral("Já existe um senha de identificação cadastrada, verifique!"),
                                   kSenhaIdentificador});
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendedores SET senha = :pS WHERE codigo = :wCOD"),
                            {{QStringLiteral(":pS"), chaveada}, {QStringLiteral(":wCOD"), chave}}, db);
    }
    // Not trimmed, unlike the number above: spaces are part of this password. Its update is
    // independent of the number's, so either can be replaced alone.
    const QString farmacia = c.Texto(kSenhaFarmacia);
    if (!farmacia.isEmpty())
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendedores SET senhafp = :pS WHERE codigo = :wCOD"),
                            {{QStringLiteral(":pS"), platform::Segredos::proteger(farmacia)},
                             {QStringLiteral(":wCOD"), chave}},
                            db);
}

}  // namespace

// Builds the declaration only; the functions assigned to it run later, when the controller calls
// them. antesDeGravar comes before the row is written and naTransacao after it, with the row's
// key, because the two secrets are stored by updates on an existing row.
RegistroDeclaracao CadastroVendedores()
{
    RegistroDeclaracao d =
        Declaracao(QStringLiteral("TFrmCadastroVendedores"), QStringLiteral("Cadastro De Vendedores"), QStringLiteral("vendedores"));
    d.pesquisaAoSair = true;
    d.estilo = true;
    d.mascarasGenericas = false;
    d.focoInclusao = QStringLiteral("cpf");
    d.mensagemFalhaExclusao = QStringLiteral("Não É Possível Excluir Este Registro !");
    d.dependentes = DependentesVendedor();

    CampoDeclarado codigo = CampoCodigo();
    codigo.pagina = kPaginaGeralVendedor;
    CampoDeclarado pessoa = campoVendedor(QStringLiteral("tipo_pessoa"), QStringLiteral("Pessoa"), Editor::Escolhas, kPaginaGeralVendedor);
    pessoa.escolhas = {{QStringLiteral("F"), QStringLiteral("Física")}, {QStringLiteral("J"), QStringLiteral("Jurídica")}};
    CampoDeclarado cpf = campoVendedor(QStringLiteral("cpf"), QStringLiteral("CPF"), Editor::Texto, kPaginaGeralVendedor);
    cpf.mascara = kMascaraCPF;
    CampoDeclarado cnpj = campoVendedor(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), Editor::Texto, kPaginaGeralVendedor);
    cnpj.mascara = kMascaraCNPJ;
    CampoDeclarado nome = CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45);
    nome.pagina = kPaginaGeralVendedor;
    CampoDeclarado email = campoVendedor(QStringLiteral("email"), QStringLiteral("E-mail"), Editor::Texto, kPaginaGeralVendedor);
    CampoDeclarado usuario = campoVendedor(QStringLiteral("ucuserid"), QStringLiteral("Vincular Usuário Existente"),
                                           Editor::ListaConsulta, kPaginaGeralVendedor);
    // The key goes to ucuserid and the login is what the list shows; vincularUsuarioVendedor
    // copies that shown text into the seller's own login column.
    usuario.consulta = QStringLiteral("SELECT uciduser, uclogin FROM uctabusers order by uclogin");
    usuario.consultaChave = QStringLiteral("uciduser");
    usuario.consultaExibe = QStringLiteral("uclogin");
    CampoDeclarado login = campoVendedor(QStringLiteral("login"), QStringLiteral("Login"), Editor::Rotulo, kPaginaGeralVendedor);
    // Filled by the user link and not by typing, so the login follows the chosen user.
    login.somenteLeitura = true;
    CampoDeclarado foto = campoVendedor(QStringLiteral("imagem"), QStringLiteral("Foto"), Editor::Imagem, kPaginaGeralVendedor);
    d.campos = {codigo, pessoa, cpf, cnpj, nome, email,
                campoVendedor(QStringLiteral("nascimento"), QStringLiteral("Nascimento"), Editor::Data, kPaginaGeralVendedor),
                campoVendedor(QStringLiteral("comissao"), QStringLiteral("À Vista"), Editor::Decimal, kPaginaGeralVendedor),
                campoVendedor(QStringLiteral("comissao_prazo"), QStringLiteral("À Prazo"), Editor::Decimal, kPaginaGeralVendedor),
                campoVendedor(QStringLiteral("gerente"), QStringLiteral("Gerente?"), Editor::CaixaSN, kPaginaGeralVendedor),
                usuario, login,
                campoSenhaVendedor(kSenhaIdentificador, QStringLiteral("Senha identificador"), kMaxSenhaIdentificador, true),
                campoSenhaVendedor(kSenhaFarmacia, QStringLiteral("Senha Fármacia Popular"), kMaxSenhaFarmacia, false),
                foto};
    // Four time fields that differ only in column; their labels come from LegendaColuna. aoIncluir
    // fills them with texts of the same shape as the mask, such as 08:00:00.
    for (const char* col : {"hora_entrada_antes", "carga_horario_diaria", "hora_entrada_sabado", "carga_horario_sabado"}) {
        CampoDeclarado h = campoVendedor(QString::fromLatin1(col), LegendaColuna(QString::fromLatin1(col)), Editor::Texto, kPaginaPontoVendedor);
        h.mascara = QStringLiteral("99:99:99;1; ");
        d.campos << h;
    }
    d.campos << campoVendedor(QStringLiteral("carga_horaria_mensal"), QStringLiteral("Carga Horária Mensal"), Editor::Inteiro, kPaginaPontoVendedor);
    CampoDeclarado ativo = campoVendedor(QStringLiteral("ativo"), QStringLiteral("Ativo"), Editor::Escolhas, kPaginaPontoVendedor);
    ativo.escolhas = {{QStringLiteral("S"), QStringLiteral("Sim")}, {QStringLiteral("N"), QStringLiteral("Não")}};
    d.campos << ativo;
    // One table feeds both the check boxes on the page "PDV" and the defaults in aoIncluir, so a
    // permission added here gets its editor and its initial value together. The first text must be
    // the column's name in vendedores.
    const std::pair<const char*, const char*> permissoes[] = {
        {"abertura", "Abertura"}, {"fechamento", "Fechamento"}, {"sangria", "Sangria"}, {"suprimento", "Suprimento"},
        {"desconto", "Desconto"}, {"cancelar_item", "Cancelar Item"}, {"cancelar_cupom", "Cancelar Cupom"},
        {"alterar_quantidade", "Alterar Quantidade"}, {"abre_gaveta", "Abre Gaveta"}, {"limite_cliente", "Limite Cliente"},
        {"suspender_caixa", "Suspender Caixa"}, {"vasilhames", "Vasilhames"}};
    // A copy of the same read-only field, so the one column login appears on both pages.
    CampoDeclarado loginPdv = login;
    loginPdv.pagina = kPaginaPdvVendedor;
    d.campos << loginPdv << campoSenhaVendedor(kSenhaPdv, QStringLiteral("Senha PDV"), kMaxSenhaIdentificador, true, kPaginaPdvVendedor);
    for (const auto& [col, rotulo] : permissoes) {
        CampoDeclarado p = campoVendedor(QString::fromLatin1(col), QString::fromUtf8(rotulo), Editor::Caixa, kPaginaPdvVendedor);
        p.grupo = QStringLiteral("Permissões");
        d.campos << p;
    }
    d.campos << campoVendedor(QStringLiteral("prazo_maximo_cheque"), QStringLiteral("Prazo Máximo permitido para Cheque"),
                              Editor::Inteiro, kPaginaPdvVendedor);

    // The secrets are searched and listed by nobody.
    d.colunasPesquisa = {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("cpf"), QStringLiteral("cnpj"),
                         QStringLiteral("email"), QStringLiteral("login"), QStringLiteral("ativo")};
    // The grid has its own list of columns, apart from the search columns above: a new field
    // appears in neither until it is added there.
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Código")}, {QStringLiteral("nome"), QStringLiteral("Nome")},
                      {QStringLiteral("cpf"), QStringLiteral("CPF")}, {QStringLiteral("cnpj"), QStringLiteral("CNPJ")},
                      {QStringLiteral("login"), QStringLiteral("Login")}, {QStringLiteral("gerente"), QStringLiteral("Gerente")},
                      {QStringLiteral("comissao"), QStringLiteral("Comissão")}, {QStringLiteral("ativo"), QStringLiteral("Ativo")}};

    // The table of permissions is captured by copy because it is local to CadastroVendedores and
    // is gone by the time a seller is included. The texts it points to are literals and last as
    // long as the program.
    d.aoIncluir = [permissoes](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("hora_entrada_antes"), QStringLiteral("08:00:00"));
        c.SetValor(QStringLiteral("carga_horario_diaria"), QStringLiteral("08:00:00"));
        c.SetValor(QStringLiteral("hora_entrada_sabado"), QStringLiteral("08:00:00"));
        c.SetValor(QStringLiteral("carga_horario_sabado"), QStringLiteral("04:00:00"));
        c.SetValor(QStringLiteral("carga_horaria_mensal"), 220);
        c.SetValor(QStringLiteral("tipo_pessoa"), QStringLiteral("F"));
        // the permissions a new seller is stored with (the table's defaults: every one but the
        // returnable bottles), shown as they will be
        for (const auto& permissao : permissoes) {
            const QString col = QString::fromLatin1(permissao.first);
            // The value is the result of the comparison: true for abertura, sangria and the
            // others, false for vasilhames alone.
            c.SetValor(col, col != QLatin1String("vasilhames"));
        }
        c.SetValor(QStringLiteral("prazo_maximo_cheque"), 30);
    };
    // An empty editor means "keep the stored one", so the three fields are emptied when a change
    // begins. Otherwise a number or password left from an earlier edit could be written to the
    // seller now being changed.
    auto limparSenhas = [](ControladorRegistro& c) {
        c.SetValor(kSenhaIdentificador, QVariant());
        c.SetValor(kSenhaPdv, QVariant());
        c.SetValor(kSenhaFarmacia, QVariant());
    };
    d.aoAlterar = limparSenhas;
    // Anything but "J", a blank type included, counts as a natural person and opens the CPF.
    // validar uses the same test, so the document it demands is the one that can be typed.
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        const bool juridica = c.Texto(QStringLiteral("tipo_pessoa")) == QLatin1String("J");
        if (coluna == QLatin1String("cpf")) return !juridica;
        if (coluna == QLatin1String("cnpj")) return juridica;
        return true;
    };
    // gravarSenhasVendedor reads only kSenhaIdentificador, so without the copy made here a number
    // typed as "Senha PDV" would not be stored.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("ucuserid")) vincularUsuarioVendedor(c);
        // "Senha PDV" and "Senha identificador" are one number: what is typed in one is the other's
        else if (coluna == kSenhaPdv) c.SetValor(kSenhaIdentificador, c.Valor(kSenhaPdv));
        else if (coluna == kSenhaIdentificador) c.SetValor(kSenhaPdv, c.Valor(kSenhaIdentificador));
        else if (coluna == QLatin1String("cpf") || coluna == QLatin1String("cnpj")) conferirDocumentoVendedor(c, coluna);
    };
    // Returns the first refusal found, with the field it concerns, in the order name, document,
    // number and pharmacy password; nullopt lets the save go on.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        // A seller is a person the sales, the receipts and the commissions name.
        if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Informe o Nome do vendedor !"), QStringLiteral("nome")};
        // ... and whom the fiscal and the pharmacy's services identify by its document.
        const bool juridica = c.Texto(QStringLiteral("tipo_pessoa")) == QLatin1String("J");
        QString documento = c.Texto(juridica ? QStringLiteral("cnpj") : QStringLiteral("cpf"));
        // The underscore is removed too, so a mask left unfilled, such as ___.___.___-__, counts
        // as no document.
        for (QChar ch : {u'.', u'-', u'/', u' ', u'_'}) documento.remove(ch);
        if (documento.isEmpty())
            return juridica ? Recusa{QStringLiteral("Informe o CNPJ do vendedor !"), QStringLiteral("cnpj")}
                            : Recusa{QStringLiteral("Informe o CPF do vendedor !"), QStringLiteral("cpf")};
        const QString numero = c.Texto(kSenhaIdentificador).trimmed();
        // The later steps rely on this check: gravarSenhasVendedor converts the number to an
        // integer without testing the result, which holds only for digits within the limit.
        if (!numero.isEmpty() && (!somenteDigitosVendedor(numero) || numero.size() > kMaxSenhaIdentificador))
            return Recusa{QStringLiteral("A senha de identificação deve ter só números (no máximo 15)."), kSenhaIdentificador};
        if (c.Texto(kSenhaFarmacia).size() > kMaxSenhaFarmacia)
            return Recusa{QStringLiteral("A senha da Farmácia Popular aceita no máximo 8 caracteres!"), kSenhaFarmacia};
        return std::nullopt;
    };
    // The manager's mark, the user link and a manager's identification number are what a manager's
    // release trusts: the database asks for the right of the window that sets them before they
    // change (the row's write, and the number's, written after it).
    d.antesDeGravar = [](ControladorRegistro& c, QSqlDatabase db) {
        const bool gerente = c.Texto(QStringLiteral("gerente")).trimmed().toUpper() == QLatin1String("S");
        const bool incluindo = c.EstadoAtual() == Estado::Incluindo;
        // A new seller has no earlier values to compare, so a manager's mark or a user link counts
        // when it is set. In a change, any alteration of the two columns counts, taking the mark
        // away included.
        const bool marca = incluindo ? gerente || !c.Texto(QStringLiteral("ucuserid")).trimmed().isEmpty()
                                     : c.ColunasAlteradas().contains(QStringLiteral("gerente"))
                                         || c.ColunasAlteradas().contains(QStringLiteral("ucuserid"));
        const bool numero = gerente && !c.Texto(kSenhaIdentificador).trimmed().isEmpty();
        // The argument counts the writes that need the right: one for the row and one for the
        // number's own update. A new manager with a number gives 2, an existing manager who only
        // gets a new number gives 1, and a plain seller with no link gives 0.
        UFuncoesUsuarios::LiberarMarcaGerente(db, (marca ? 1 : 0) + (numero ? 1 : 0));
    };
    d.naTransacao = gravarSenhasVendedor;
    return d;
}

// Without a seller the list is empty and no query is made. Rows come by date, and those of one
// date by key, so their order is stable between readings.
QList<HoraGrade> GradeHoras(const QVariant& vendedor, QSqlDatabase db)
{
    QList<HoraGrade> r;
    if (vendedor.isNull() || vendedor.toString().isEmpty()) return r;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select chave, data, hora_entrada from grade_horas where codigo_funcionario = :nCod "
                                       "order by data, chave"),
                     {{QStringLiteral(":nCod"), vendedor}});
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString()});
    return r;
}

bool GravarHoraGrade(ControladorRegistro& vendedores, const HoraGrade& linha)
{
    // The code and name copied into the row come from the current record, which while being edited
    // may hold values not yet stored; hence the refusal in that state.
    if (vendedores.Linhas() == 0 || vendedores.Atual() < 0 || vendedores.Editando()) {
        vendedores.interlocutor().aviso(QStringLiteral("Funcionario não selecionado !"));
        return false;
    }
    // Both statements share these four values. The key is appended only for the update, since the
    // insert has no placeholder for it.
    funcoes::Parametros ps{{QStringLiteral(":pCOD"), vendedores.Valor(QStringLiteral("codigo"))},
                           {QStringLiteral(":pNOME"), vendedores.Texto(QStringLiteral("nome"))},
                           {QStringLiteral(":pDATA"), linha.data},
                           {QStringLiteral(":pHORA"), linha.horaEntrada}};
    if (linha.chave > 0) {
        ps.emplace_back(QStringLiteral(":wCHAVE"), linha.chave);
        funcoes::ExecuteSQL(QStringLiteral("update grade_horas set codigo_funcionario = :pCOD, nome_funcionario = :pNOME, "
                                           "data = :pDATA, hora_entrada = :pHORA where chave = :wCHAVE"),
                            ps, vendedores.Banco());
    } else {
        funcoes::ExecuteSQL(QStringLiteral("insert into grade_horas (codigo_funcionario, nome_funcionario, data, hora_entrada) "
                                           "values (:pCOD, :pNOME, :pDATA, :pHORA)"),
                            ps, vendedores.Banco());
    }
    return true;
}

bool ExcluirHoraGrade(ControladorRegistro& vendedores, int chave)
{
    if (vendedores.Linhas() == 0 || vendedores.Atual() < 0) {
        vendedores.interlocutor().aviso(QStringLiteral("Funcionario não selecionado !"));
        return false;
    }
    // A "no" returns false, just as a missing seller does, and nothing is deleted.
    if (!vendedores.interlocutor().pergunta(QStringLiteral("Tem certeza que deseja apagar o registro ?"))) return false;
    // The seller's code is part of the condition, so a key that belongs to another seller's row
    // deletes nothing.
    funcoes::ExecuteSQL(QStringLiteral("delete from grade_horas where chave = :wCHAVE and codigo_funcionario = :wCOD"),
                        {{QStringLiteral(":wCHAVE"), chave}, {QStringLiteral(":wCOD"), vendedores.Valor(QStringLiteral("codigo"))}},
                        vendedores.Banco());
    return true;
}

}  // namespace registries
