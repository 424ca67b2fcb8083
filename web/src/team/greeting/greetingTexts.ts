// The texts of the day's greeting. The blessings and the thanks are this
// program's own. The verses are the program's own renderings into the "vos"
// of Argentina, made from the public-domain Reina-Valera 1909 (no modern
// translation's wording is used). Psalms carry both numberings, the Hebrew
// one first and the Greek one in brackets.

export interface Verse {
  text: string;
  ref: string;
  theme: 'trabajo' | 'bendición' | 'provisión' | 'fortaleza' | 'perseverancia' | 'gratitud';
}

export const BLESSINGS: readonly string[] = [
  'Un día bendecido',
  'Buena jornada de trabajo',
  'Dios bendiga tu día',
  'Que hoy rinda el trabajo',
  'Gracias por un día más',
  'Bendiciones para el local',
];

export const GREETINGS: readonly string[] = [
  'Gracias, Señor, por este nuevo día de trabajo y por las manos para hacerlo.',
  'Gracias por el local abierto, por la mercadería en los estantes y por cada cliente que entre hoy.',
  'Gracias por la salud para levantarnos y por la fuerza para empezar otra vez.',
  'Te damos gracias por los clientes de siempre y por los que vienen por primera vez.',
  'Gracias por el pan de hoy y por el trabajo que lo pone en la mesa.',
  'Gracias por este negocio: que hoy sea un lugar de buen trato y de trabajo honrado.',
  'Gracias por la familia y por el equipo con el que compartimos la jornada.',
  'Gracias, Señor, por lo que vendimos ayer y por lo que nos vas a dar hoy.',
  'Gracias por un día más: que cada venta sea con alegría y cada cuenta sea justa.',
];

export const VERSES: readonly Verse[] = [
  // trabajo
  { theme: 'trabajo', ref: 'Colosenses 3, 23', text: 'Todo lo que hagan, háganlo de corazón, como para el Señor y no para los hombres.' },
  { theme: 'trabajo', ref: 'Proverbios 16, 3', text: 'Encomendá al Señor tus obras, y tus proyectos se van a afirmar.' },
  { theme: 'trabajo', ref: 'Proverbios 12, 11', text: 'El que trabaja su tierra se va a saciar de pan.' },
  { theme: 'trabajo', ref: 'Proverbios 10, 4', text: 'La mano floja empobrece; la mano de los diligentes enriquece.' },
  { theme: 'trabajo', ref: 'Eclesiastés 9, 10', text: 'Todo lo que te venga a la mano para hacer, hacelo con todas tus fuerzas.' },
  { theme: 'trabajo', ref: 'Proverbios 22, 29', text: '¿Ves a alguien diligente en su trabajo? Delante de reyes va a estar.' },
  { theme: 'trabajo', ref: 'Salmo 90 (89), 17', text: 'Que la bondad del Señor nuestro Dios esté sobre nosotros; confirmá la obra de nuestras manos.' },
  { theme: 'trabajo', ref: 'Salmo 128 (127), 2', text: 'Vas a comer del trabajo de tus manos; vas a ser feliz y te va a ir bien.' },
  // bendición
  { theme: 'bendición', ref: 'Números 6, 24', text: 'El Señor te bendiga y te guarde.' },
  { theme: 'bendición', ref: 'Números 6, 25', text: 'El Señor haga brillar su rostro sobre vos y tenga misericordia de vos.' },
  { theme: 'bendición', ref: 'Salmo 67 (66), 1', text: 'Dios tenga misericordia de nosotros y nos bendiga; haga brillar su rostro sobre nosotros.' },
  { theme: 'bendición', ref: 'Proverbios 10, 22', text: 'La bendición del Señor es la que enriquece, y no trae tristeza con ella.' },
  { theme: 'bendición', ref: 'Deuteronomio 28, 6', text: 'Vas a ser bendito al entrar y bendito al salir.' },
  { theme: 'bendición', ref: 'Jeremías 17, 7', text: 'Bendito el que confía en el Señor, y cuya confianza es el Señor.' },
  // provisión
  { theme: 'provisión', ref: 'Salmo 23 (22), 1', text: 'El Señor es mi pastor; nada me va a faltar.' },
  { theme: 'provisión', ref: 'Filipenses 4, 19', text: 'Mi Dios les va a dar todo lo que les falte, conforme a sus riquezas en gloria en Cristo Jesús.' },
  { theme: 'provisión', ref: 'Mateo 6, 11', text: 'El pan nuestro de cada día, dánoslo hoy.' },
  { theme: 'provisión', ref: 'Salmo 145 (144), 15', text: 'Los ojos de todos esperan en vos, y vos les das su comida a su tiempo.' },
  { theme: 'provisión', ref: 'Salmo 34 (33), 10', text: 'A los que buscan al Señor no les va a faltar ningún bien.' },
  { theme: 'provisión', ref: 'Mateo 6, 33', text: 'Busquen primero el reino de Dios y su justicia, y todo esto se les va a dar por añadidura.' },
  { theme: 'provisión', ref: 'Salmo 65 (64), 11', text: 'Coronás el año con tus bienes, y tus caminos derraman abundancia.' },
  // fortaleza
  { theme: 'fortaleza', ref: 'Salmo 46 (45), 1', text: 'Dios es nuestro amparo y nuestra fuerza, nuestro pronto auxilio en las angustias.' },
  { theme: 'fortaleza', ref: 'Filipenses 4, 13', text: 'Todo lo puedo en Cristo que me fortalece.' },
  { theme: 'fortaleza', ref: 'Isaías 41, 10', text: 'No tengas miedo, porque yo estoy con vos; no te desanimes, porque yo soy tu Dios que te da fuerzas.' },
  { theme: 'fortaleza', ref: 'Josué 1, 9', text: 'Esforzate y sé valiente; no tengas miedo, porque el Señor tu Dios va a estar con vos dondequiera que vayas.' },
  { theme: 'fortaleza', ref: 'Salmo 27 (26), 1', text: 'El Señor es mi luz y mi salvación: ¿a quién voy a temer?' },
  { theme: 'fortaleza', ref: 'Salmo 121 (120), 2', text: 'Mi ayuda viene del Señor, que hizo el cielo y la tierra.' },
  { theme: 'fortaleza', ref: 'Isaías 40, 31', text: 'Los que esperan en el Señor van a tener fuerzas nuevas; van a correr y no se van a cansar.' },
  // perseverancia
  { theme: 'perseverancia', ref: 'Gálatas 6, 9', text: 'No nos cansemos de hacer el bien, porque a su tiempo vamos a cosechar, si no aflojamos.' },
  { theme: 'perseverancia', ref: 'Salmo 37 (36), 5', text: 'Encomendá al Señor tu camino, confiá en él, y él va a actuar.' },
  { theme: 'perseverancia', ref: 'Salmo 31 (30), 24', text: 'Esfuércense, y que se afirme el corazón de todos los que esperan en el Señor.' },
  { theme: 'perseverancia', ref: 'Santiago 1, 12', text: 'Feliz el que aguanta la prueba, porque cuando salga aprobado va a recibir la corona de vida.' },
  { theme: 'perseverancia', ref: 'Romanos 12, 12', text: 'Alegres en la esperanza, pacientes en la angustia, constantes en la oración.' },
  { theme: 'perseverancia', ref: 'Hebreos 12, 1', text: 'Corramos con paciencia la carrera que tenemos por delante.' },
  { theme: 'perseverancia', ref: '1 Corintios 15, 58', text: 'Estén firmes y constantes, sabiendo que su trabajo en el Señor no es en vano.' },
  // gratitud
  { theme: 'gratitud', ref: 'Salmo 118 (117), 24', text: 'Este es el día que hizo el Señor: alegrémonos y gocémonos en él.' },
  { theme: 'gratitud', ref: '1 Tesalonicenses 5, 18', text: 'Den gracias en todo, porque esta es la voluntad de Dios para ustedes.' },
  { theme: 'gratitud', ref: 'Salmo 100 (99), 2', text: 'Sirvan al Señor con alegría; vengan ante su presencia con cantos.' },
  { theme: 'gratitud', ref: 'Salmo 92 (91), 1', text: 'Qué bueno es dar gracias al Señor y cantar a tu nombre, oh Altísimo.' },
  { theme: 'gratitud', ref: 'Salmo 136 (135), 1', text: 'Den gracias al Señor, porque es bueno, porque su misericordia es para siempre.' },
  { theme: 'gratitud', ref: 'Salmo 103 (102), 2', text: 'Bendecí, alma mía, al Señor, y no te olvides de ninguno de sus beneficios.' },
];
