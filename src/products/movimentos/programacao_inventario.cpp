/*
 * Builds the registry declaration for the count schedule: grid columns, form fields, starting
 * values and checks. Nothing is read or written here; the registry controller receives the
 * declaration and calls its two functions, one to fill a new record and one to check it. The user
 * can edit only the description and the start; the other fields are shown for reading.
 */
#include "products/movimentos/programacao_inventario.h"

#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"

namespace movimentos {

registries::RegistroDeclaracao CadastroProgramacaoInventario(int idUsuario)
{
    using registries::CampoDeclarado;
    using registries::Editor;
    registries::RegistroDeclaracao d = registries::Declaracao(
        QStringLiteral("TFrmCadastroProgramacaOinventario"), QStringLiteral("Cadastro De Programação Inventário"),
        QStringLiteral("tab_programacao_inventario"), QStringLiteral("id"));
    d.focoInclusao = d.focoAlteracao = QStringLiteral("descricao");
    // Searches go by description only.
    d.colunasPesquisa = {QStringLiteral("descricao")};
    d.colunasGrade = {{QStringLiteral("id"), QStringLiteral("ID")},
                      {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                      {QStringLiteral("data"), QStringLiteral("Data")},
                      {QStringLiteral("data_programado"), QStringLiteral("Iniciar em")},
                      {QStringLiteral("id_status"), QStringLiteral("Status")},
                      {QStringLiteral("id_usuario"), QStringLiteral("Usuário")}};
    CampoDeclarado id = registries::CampoCodigo(QStringLiteral("ID"));
    id.coluna = QStringLiteral("id");
    CampoDeclarado data = registries::CampoTexto(QStringLiteral("data"), QStringLiteral("Data"));
    // Shown as a label, and no value is set for it here.
    data.editor = Editor::Rotulo;
    data.somenteLeitura = true;
    CampoDeclarado inicio = registries::CampoTexto(QStringLiteral("data_programado"), QStringLiteral("Iniciar em"));
    inicio.editor = Editor::Data;
    CampoDeclarado status = registries::CampoTexto(QStringLiteral("id_status"), QStringLiteral("Status"));
    status.editor = Editor::ListaConsulta;
    // The status is stored as a number and shown by its description, through the key and display
    // columns named below.
    status.consulta = QStringLiteral("SELECT id, descricao FROM tab_status_inventario ORDER BY id");
    status.consultaChave = QStringLiteral("id");
    status.consultaExibe = QStringLiteral("descricao");
    status.somenteLeitura = true;
    CampoDeclarado usuario = registries::CampoTexto(QStringLiteral("id_usuario"), QStringLiteral("Usuário"));
    usuario.editor = Editor::ListaConsulta;
    usuario.consulta = QStringLiteral("SELECT uciduser, ucusername FROM uctabusers ORDER BY uciduser");
    usuario.consultaChave = QStringLiteral("uciduser");
    usuario.consultaExibe = QStringLiteral("ucusername");
    usuario.somenteLeitura = true;
    // The same 45 characters to which `Inventario::Programar` cuts the description.
    d.campos = {id, registries::CampoTexto(QStringLiteral("descricao"), QStringLiteral("Descrição"), 45), data, inicio, status,
                usuario};
    // The user's number is captured by value because this function has returned by the time a
    // record is added. Status 1 matches what `Programar` writes.
    d.aoIncluir = [idUsuario](registries::ControladorRegistro& c) {
        c.SetValor(QStringLiteral("id_usuario"), idUsuario);
        c.SetValor(QStringLiteral("id_status"), 1);
    };
    // Returns the message and the field at fault, or nothing when the record may be stored. The
    // rules and messages are those of `Inventario::Programar`, so both ways of scheduling refuse
    // alike.
    d.validar = [](registries::ControladorRegistro& c) -> std::optional<registries::Recusa> {
        if (c.Texto(QStringLiteral("descricao")).trimmed().isEmpty())
            return registries::Recusa{QStringLiteral("Informe uma descrição."), QStringLiteral("descricao")};
        // A start that is NULL and one that is only blank text are both missing.
        if (c.Valor(QStringLiteral("data_programado")).isNull() || c.Texto(QStringLiteral("data_programado")).trimmed().isEmpty())
            return registries::Recusa{QStringLiteral("Informe a data da programação."), QStringLiteral("data_programado")};
        return std::nullopt;
    };
    return d;
}

}  // namespace movimentos
