// The eyeglass prescription registry.
#include "registries/cadastros/receitas.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace registries {

namespace {

// The declaration, the change hook and the look-up writers share these two column names, so a
// renamed column is changed here once for the code that uses the constants.
const QString kClienteReceita = QStringLiteral("codigo_cliente");
const QString kMedicoReceita = QStringLiteral("codigo_medico");
// Set while a look-up's choice is written, so that the typed-code check does not run over it.
const QString kEscolhaReceita = QStringLiteral("receita_escolha");

// Removes dots, hyphens and round brackets and leaves everything else, spaces included: "(11)
// 3456-7890" becomes "11 34567890".
QString semPontuacaoReceita(QString t)
{
    for (QChar ch : {u'.', u'-', u'(', u')'}) t.remove(ch);
    return t;
}

// Checks a typed customer code and copies the customer's name, telephone and district into the
// prescription. It runs from the change hook of the declaration below, and reads the code back
// from the controller as text, so that blank and malformed input can be told apart.
void conferirClienteReceita(ControladorRegistro& c)
{
    const QString texto = c.Texto(kClienteReceita).trimmed();
    // A blank code is a valid state, not an error: the copied name goes and the user sees no
    // message.
    if (texto.isEmpty()) {
        c.SetValor(QStringLiteral("nome"), QVariant());
        return;
    }
    const std::optional<qint64> codigo = CodigoDeRegistroDigitado(texto);
    QSqlQuery q(c.Banco());
    // Text that is no usable code, such as "12a", skips the query. The test below looks at the
    // code first, so next() is never called on a query that was not executed, and both cases end
    // in the same message.
    if (codigo)
        funcoes::Executa(q, QStringLiteral("select nome, telefone, bairro from clientes where codigo = :nCod"),
                         {{QStringLiteral(":nCod"), *codigo}});
    if (!codigo || !q.next()) {
        // The rejected code is cleared along with the name before the message appears, so the form
        // does not show a code beside another customer's name.
        c.SetValor(kClienteReceita, QVariant());
        c.SetValor(QStringLiteral("nome"), QVariant());
        c.interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        c.Focar(kClienteReceita);
        return;
    }
    // The positions follow the select list: 0 is the name, 1 the telephone, 2 the district. A
    // change to one needs the same change in the other.
    c.SetValor(QStringLiteral("nome"), q.value(0));
    c.SetValor(QStringLiteral("telefone"), semPontuacaoReceita(q.value(1).toString()));
    c.SetValor(QStringLiteral("bairro"), q.value(2));
    c.Focar(kMedicoReceita);
}

// Builds a text field already placed on its page. Column names are read as Latin-1 and labels as
// UTF-8, because labels such as "Médico" carry accents.
CampoDeclarado optico(const char* coluna, const char* rotulo, const QString& pagina, int limite = 0)
{
    CampoDeclarado c = CampoTexto(QString::fromLatin1(coluna), QString::fromUtf8(rotulo), limite);
    c.pagina = pagina;
    return c;
}

}  // namespace

RegistroDeclaracao CadastroReceitas()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroReceitas"), QStringLiteral("Cadastro De Receitas"), QStringLiteral("receita"));
    d.mascarasGenericas = false;
    d.focoInclusao = kClienteReceita;
    d.focoAlteracao = kClienteReceita;
    CampoDeclarado numero = CampoCodigo(QStringLiteral("Nº Receita"));
    CampoDeclarado cliente = CampoNumero(kClienteReceita, QStringLiteral("Código"), Editor::CodigoNome);
    cliente.pesquisa = {QStringLiteral("clientes"), QStringLiteral("codigo"), QStringLiteral("nome"),
                        QStringLiteral("codigo, nome, telefone, bairro"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Clientes")};
    CampoDeclarado medico = CampoNumero(kMedicoReceita, QStringLiteral("Código"), Editor::CodigoNome);
    medico.pesquisa = {QStringLiteral("medicos"), QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("*"),
                       QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De ")};
    // The doctor's name goes to the same column that the typed-code check in the change hook
    // fills.
    medico.colunaNome = QStringLiteral("nome_medico");
    medico.pagina = cliente.pagina = QStringLiteral("Dados");
    CampoDeclarado observacao = CampoTexto(QStringLiteral("observacao"), QStringLiteral("Observação"));
    observacao.editor = Editor::Memo;
    observacao.maiusculas = false;
    const QString longe = QStringLiteral("Longe"), perto = QStringLiteral("Perto"), dados = QStringLiteral("Dados");
    d.campos = {numero, cliente, optico("nome", "Cliente", dados, 45), optico("telefone", "Telefone ", dados),
                optico("bairro", "Bairro ", dados, 25), medico, optico("nome_medico", "Médico", dados),
                optico("longe_od", "Olho Direito      Esférico", longe), optico("cilindrico_longe_od", "Cilindrico", longe),
                optico("eixo_longe_od", "Eixo", longe), optico("longe_oe", "Olho Esquerdo Esférico", longe),
                optico("cilindrico_longe_oe", "Cilindrico", longe), optico("eixo_longe_oe", "Eixo", longe),
                optico("longe_dp", "Dp.", longe), optico("alt_longe", "Alt", longe), optico("cor_longe", "Cor", longe),
                optico("bifocal_longe", "BIFOCAL", longe),
                optico("perto_od", "Olho Direito      Esférico", perto, 20), optico("cilindrico_perto_od", "Cilindrico", perto),
                optico("eixo_perto_od", "Eixo", perto), optico("perto_oe", "Olho Esquerdo Esférico", perto, 20),
                optico("cilindrico_perto_oe", "Cilindrico", perto), optico("eixo_perto_oe", "Eixo", perto),
                optico("perto_dp", "Dp.", perto), optico("alt_perto", "Alt", perto), optico("cor_perto", "Cor", perto),
                optico("bifocal_perto", "BIFOCAL", perto), observacao};
    // The number and the remark are not built by optico, so their page is set here by position.
    // They must stay first and last in the list, or another field is moved to this page.
    d.campos[0].pagina = dados;
    d.campos.last().pagina = dados;
    // Dispatches by column. The customer has a routine of its own because three columns are
    // copied; the doctor needs the name alone, which the shared VerificaCodigo handles.
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (c.Extra(kEscolhaReceita).toBool()) return;
        if (coluna == kClienteReceita) {
            conferirClienteReceita(c);
        } else if (coluna == kMedicoReceita) {
            VerificacaoCodigo v = Verificacao(kMedicoReceita, QStringLiteral("nome_medico"),
                                              QStringLiteral("select  nome from medicos where codigo = :nCod"));
            VerificaCodigo(c, v);
        }
    };
    return d;
}

// Writes a customer picked in the look-up, and does nothing unless the record is being edited. The
// flag is raised before the first write and lowered after the last, so the change hook leaves the
// chosen values alone.
void EscolherClienteReceita(ControladorRegistro& c, const QVariantMap& cliente)
{
    if (!c.Editando()) return;
    c.SetExtra(kEscolhaReceita, true);
    c.SetValor(kClienteReceita, cliente.value(QStringLiteral("codigo")).toLongLong());
    c.SetValor(QStringLiteral("nome"), cliente.value(QStringLiteral("nome")));
    c.SetValor(QStringLiteral("bairro"), cliente.value(QStringLiteral("bairro")));
    c.SetValor(QStringLiteral("telefone"), cliente.value(QStringLiteral("telefone")));
    // The flag comes down before the focus moves, so codes typed from here on are checked again.
    // An early return added between the two SetExtra calls would leave the check switched off.
    c.SetExtra(kEscolhaReceita, false);
    c.Focar(kMedicoReceita);
}

// Follows the same flag protocol as the customer's choice, with the name stored under nome_medico
// because nome holds the customer's.
void EscolherMedicoReceita(ControladorRegistro& c, const QVariantMap& medico)
{
    if (!c.Editando()) return;
    c.SetExtra(kEscolhaReceita, true);
    c.SetValor(kMedicoReceita, medico.value(QStringLiteral("codigo")).toLongLong());
    c.SetValor(QStringLiteral("nome_medico"), medico.value(QStringLiteral("nome")));
    c.SetExtra(kEscolhaReceita, false);
    // After the doctor, entry goes on at the first field of the "Perto" page.
    c.Focar(QStringLiteral("perto_od"));
}

}  // namespace registries
