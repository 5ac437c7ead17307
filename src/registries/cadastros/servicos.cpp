// The service catalogue ("Cadastro De Serviços"): description, prices, commission, group, the
// municipal codes, the agenda flag and the fiscal data. A service sold in a sale is kept (the sale
// lines would go with it), naming the sales; the ECF rate must be one of the rate table's codes.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace registries {

namespace {

// Shared by the field and its check, so that the hook compares against the very column that was
// declared.
const QString kAliquotaServico = QStringLiteral("aliquota");

// Looks up the sales that contain the service and refuses the deletion if there are any. DISTINCT
// lists a sale once even when it has several lines of the service: lines in sales 12, 12 and 15
// give "12, 15" at the end of the message.
std::optional<Recusa> recusaServicoVendido(ControladorRegistro&, QSqlDatabase db, const QVariant& chave)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT numero FROM vendas6 WHERE codigo_servico = :wCOD ORDER BY numero"),
                     {{QStringLiteral(":wCOD"), chave}});
    QStringList vendas;
    while (q.next()) vendas << q.value(0).toString();
    // No sale found means no objection; nullopt is the answer that carries no refusal.
    if (vendas.isEmpty()) return std::nullopt;
    // The second member of a refusal names the column concerned, as in the validations of the
    // other registries. It is empty here because the obstacle is in the sales and not in a field
    // of this form.
    return Recusa{QStringLiteral("Existe Venda(s) deste serviço, impossivel excluir!\rPara continuar estorne e exclua a "
                                 "venda!  nº Venda(s) .: ") +
                      vendas.join(QStringLiteral(", ")),
                  QString()};
}

// Checks a typed ECF rate against the rate table. The hook receives changes of any column, so the
// first test filters out the others, and also changes that happen while the record is not being
// edited.
void confereAliquotaServico(ControladorRegistro& c, const QString& coluna)
{
    if (coluna != kAliquotaServico || !c.Editando()) return;
    const QString a = c.Texto(kAliquotaServico).trimmed();
    // The rate is optional: a blank one is accepted without a query. This also ends the matter at
    // once if clearing a wrong rate below leads back into this hook.
    if (a.isEmpty()) return;
    // Only whether a value came back matters, not the value itself. The trimmed text is what is
    // compared, so spaces around a typed code do not make it fail.
    if (!funcoes::ValorSQL(QStringLiteral("select aliquota from aliquotas where aliquota = :nAliq"),
                           {{QStringLiteral(":nAliq"), a}}, c.Banco())
             .isValid()) {
        // The wrong rate is removed first, then the user is told and put back in the field to type
        // another.
        c.SetValor(kAliquotaServico, QVariant());
        c.interlocutor().alerta(QStringLiteral("Aliquota não Encontrada !"));
        c.Focar(kAliquotaServico);
    }
}

}  // namespace

RegistroDeclaracao CadastroServico()
{
    RegistroDeclaracao d =
        Declaracao(QStringLiteral("TFrmCadastroServico"), QStringLiteral("Cadastro De Serviços"), QStringLiteral("servicos"));
    d.pesquisaAoSair = true;
    d.mascarasGenericas = false;
    const QString geral = QStringLiteral("Geral"), fiscal = QStringLiteral("Fiscal");
    // Takes the field by value and returns the changed copy, so a page can be given inside the
    // list below without a named variable for each field.
    const auto naPagina = [](CampoDeclarado c, const QString& pagina) {
        c.pagina = pagina;
        return c;
    };
    CampoDeclarado grupo = CampoNumero(QStringLiteral("codigo_grupo"), QStringLiteral("Grupo"), Editor::ListaConsulta);
    grupo.consulta = QStringLiteral("select codigo, nome from grupo order by nome");
    // These two names must match columns returned by the query above: the code identifies the
    // group and the name is what the list shows.
    grupo.consultaChave = QStringLiteral("codigo");
    grupo.consultaExibe = QStringLiteral("nome");
    // Two characters at most, built as text because the check compares it with the rate table as a
    // code.
    CampoDeclarado aliquota = CampoTexto(kAliquotaServico, QStringLiteral("Aliquota ECF"), 2);
    d.campos = {
        CampoCodigo(),
        naPagina(CampoTexto(QStringLiteral("nome"), QStringLiteral("Descrição")), geral),
        naPagina(CampoNumero(QStringLiteral("valor"), QStringLiteral("Valor"), Editor::Valor), geral),
        naPagina(CampoNumero(QStringLiteral("custo"), QStringLiteral("Custo"), Editor::Valor), geral),
        naPagina(CampoNumero(QStringLiteral("comissao"), QStringLiteral("Comissão do Vendedor")), geral),
        naPagina(grupo, geral),
        naPagina(CampoTexto(QStringLiteral("codigo_servico_municipio"), QStringLiteral("Código do Serviço no Municipio")), geral),
        naPagina(CampoTexto(QStringLiteral("codigo_atividade_municipio"), QStringLiteral("Código Atividade no Municipio")),
                 geral),
        naPagina(CampoNumero(QStringLiteral("abre_agenda_os"), QStringLiteral("Abrir Agenda ao Finalizar OS?"), Editor::Caixa),
                 geral),
        naPagina(CampoTexto(QStringLiteral("ncm"), QStringLiteral("NCM "), 8), fiscal),
        naPagina(CampoNumero(QStringLiteral("codigo_perfil_fiscal"), QStringLiteral("Perfil Fiscal padrão"), Editor::Inteiro),
                 fiscal),
        naPagina(aliquota, fiscal),
        naPagina(CampoNumero(QStringLiteral("aliquota_ir"), QStringLiteral("Aliquota IR")), fiscal),
        naPagina(CampoNumero(QStringLiteral("aliquota_pis"), QStringLiteral("Aliquota PIS")), fiscal),
        naPagina(CampoNumero(QStringLiteral("aliquota_cofins"), QStringLiteral("Aliquota COFINS")), fiscal),
    };
    d.avisoExclusao = QStringLiteral("Essa operação pode DaNificar o Sistema!!!");
    d.mensagemFalhaExclusao = QStringLiteral("Não É Possível Excluir Este Registro !");
    // Both functions are plugged in as hooks and keep no state of their own; what they need comes
    // in through their arguments.
    d.recusaExclusao = recusaServicoVendido;
    d.aoMudarValor = confereAliquotaServico;
    return d;
}

}  // namespace registries
