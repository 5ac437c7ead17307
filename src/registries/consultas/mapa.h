#pragma once
// The customer's address on a map: the address (city, state, street and number) percent-encoded
// into the map's URL template (a setting, "{endereco}" where the address goes; a local page fits as
// a file: address) and opened in the user's browser, which also saves the map when asked.

#include "platform/interlocutor.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace registries {

inline const QString kGrupoMapa = QStringLiteral("Mapa");
inline const QString kChaveModeloMapa = QStringLiteral("ModeloEndereco");

// "city,state,street,number": the state and the street only when not empty.
QString EnderecoMapa(const QString& cidade, const QString& uf, const QString& rua, const QString& numero);
// The template with the encoded address in place of "{endereco}" (appended when the template has none).
QUrl UrlMapa(const QString& modelo, const QString& endereco);

// Opens the map of the customer's columns (nome_cidade, nome_estado, endereco, numero); false with
// a message when no template is set or the browser could not be started.
bool AbrirMapa(const QVariantMap& cliente, platform::Interlocutor& quem = platform::caixas());
// The opener; unset: QDesktopServices.
std::function<bool(const QUrl&)>& AbridorMapa();

}  // namespace registries
